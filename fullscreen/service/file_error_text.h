#pragma once
// The FILE ERROR screen as plain text, printed after the terminal is restored so that the
// error stays readable once the program has ended.

#include <string>
#include <vector>

namespace bsk {

// One line per screen row, trailing blanks and trailing blank rows removed. Bytes that are not
// printable ASCII (the invisible field markers among them) become blanks, so no stored byte
// reaches the terminal as a control character.
std::string fileErrorText(const std::vector<std::string>& rows);

}  // namespace bsk
