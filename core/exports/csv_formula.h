#pragma once
// Texts that a spreadsheet would run as a formula. The CSV export puts a ' before a text that
// begins with one of =, +, -, @ or ' (the spreadsheet then shows it as text); the import takes
// one such ' away again, so that an exported text imports back to the same bytes.

#include <string_view>

namespace bsk {

// The first characters that make a cell a formula to a spreadsheet, and the guard itself.
inline constexpr std::string_view kFormulaStarts = "=+-@'";
inline constexpr char kFormulaGuard = '\'';

// True when the CSV export gives text a leading guard.
constexpr bool needsFormulaGuard(std::string_view text) {
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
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
