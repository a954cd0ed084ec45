#pragma once
// Texts that a spreadsheet would run as a formula. The CSV export puts a ' before a text that
// begins with one of =, +, -, @ or ' (the spreadsheet then shows it as text); the import takes
// one such ' away again, so that an exported text imports back to the same bytes.

#include <array>
#include <string_view>

namespace bsk {

// The first characters that make a cell a formula to a spreadsheet, and the guard itself.
inline constexpr std::string_view kFormulaStarts = "=+-@'";
inline constexpr char kFormulaGuard = '\'';

// The bytes of kFormulaStarts, by value: the export asks of every text of every row.
inline constexpr std::array<bool, 256> kFormulaStartByte = [] {
    std::array<bool, 256> starts{};
    for (const char start : kFormulaStarts) starts[static_cast<unsigned char>(start)] = true;
    return starts;
}();

// True when the CSV export gives text a leading guard.
constexpr bool needsFormulaGuard(std::string_view text) {
    return !text.empty() && kFormulaStartByte[static_cast<unsigned char>(text.front())];
}

// A text of an imported CSV cell without the guard the export put before it: one leading '
// removed when one of kFormulaStarts follows it; any other text as it is.
constexpr std::string_view withoutFormulaGuard(std::string_view text) {
    if (text.size() >= 2 && text.front() == kFormulaGuard && needsFormulaGuard(text.substr(1))) {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace bsk
