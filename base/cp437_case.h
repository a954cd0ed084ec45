#pragma once
// Code page 437 texts compared as a person reads them: without regard to case, or to case and
// blanks (team names typed on the command line, names in a box score, duplicate roster rows).

#include <string>
#include <string_view>

namespace bsk::cp437 {

// The text with every upper-case letter as its lower-case one: A-Z and the accented capitals
// that code page 437 has a small letter for (Ç, Ü, É, Ä, Å, Æ, Ö, Ñ).
std::string lowerCase(std::string_view bytes);

// The text lower-cased without its trailing blanks: equal for texts that differ only there.
std::string caseFolded(std::string_view bytes);

// The text lower-cased with every blank left out: "Lincoln Lions" and "lincolnlions" agree.
std::string blankAndCaseFolded(std::string_view bytes);

}  // namespace bsk::cp437
