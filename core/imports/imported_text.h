#pragma once
// A text cell of an import as the data file stores it: code page 437, the leading ' that the
// export puts before a formula-like text taken away, with --transliterate the characters that
// code page 437 lacks in ASCII.

#include <optional>
#include <string>
#include <string_view>

namespace bsk {

struct ImportedText {
    std::optional<std::string> bytes;  // code page 437, when the text can be stored
    std::string problem;               // the reason it cannot, otherwise
    // With transliteration, the text as stored in UTF-8, when it differs from the cell.
    std::optional<std::string> transliterated;
};

// The cell of the column named name (for the messages).
ImportedText importedText(std::string_view name, std::string_view cell, bool transliterate);

// The text as messages quote it: quoted, shortened, safe for a terminal.
std::string quotedCell(std::string_view text);

}  // namespace bsk
