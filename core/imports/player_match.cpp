/*
 * Compares the texts a row gives with those in a player's record and, if one differs, describes
 * both sides in one message. Each given cell goes through importedText, so that both sides are
 * compared as code page 437 bytes with case folded. A cell that cannot be stored ends the
 * comparison with its own problem, and a row that gives none of the texts counts as a match.
 */
#include "core/imports/player_match.h"

#include <array>

#include "base/cp437.h"
#include "base/cp437_case.h"
#include "base/text_format.h"
#include "core/imports/imported_text.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

struct MatchedText {
    ExportColumn column;
    TextField field;
};
// The order shapes the message: the joints below expect the last name first and the team at the
// end.
constexpr std::array<MatchedText, 3> kMatched{{
    {ExportColumn::LastName, TextField::LastName},
    {ExportColumn::FirstName, TextField::FirstName},
    {ExportColumn::Team, TextField::Team},
}};

std::string trimmedUtf8(std::string_view bytes) {
    // An empty or all-blank text finds no such character and gives an empty string.
    const std::size_t end = bytes.find_last_not_of(' ');
    return cp437::toUtf8(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1),
                         cp437::LineControls::AsGlyphs);
}

}  // namespace

std::optional<std::string> playerMismatch(int id, const RecordBuffer& record,
                                          const ImportHeader& header,
                                          const std::vector<std::string>& fields,
                                          bool transliterate) {
    // The names as "Last, First", the team after "of"; only the columns given.
    std::string stored;
    std::string given;
    bool differ = false;
    for (const MatchedText& matched : kMatched) {
        const int at = header.of(matched.column);
        if (at < 0 || static_cast<std::size_t>(at) >= fields.size()) continue;
        const std::string& cell = fields[static_cast<std::size_t>(at)];
        if (cell.empty()) continue;
        const std::string_view storedText = recordText(record, matched.field);
        const ImportedText imported =
            importedText(columnInfo(matched.column).name, cell, transliterate);
        if (!imported.bytes) return imported.problem;
        // No early exit on a difference, since the message shows the texts that agree too.
        differ = differ || cp437::caseFolded(*imported.bytes) != cp437::caseFolded(storedText);
        // With all three columns this builds "Smith, Ann of Hawks"; with the team alone, "on team
        // Hawks".
        const std::string joint = matched.field == TextField::Team
                                      ? (stored.empty() ? "on team " : " of ")
                                      : (stored.empty() ? "" : ", ");
        stored += joint + trimmedUtf8(storedText);
        given += joint + printableText(withoutTrailingBlanks(cell), 30);
    }
    if (!differ) return std::nullopt;
    return "ID " + std::to_string(id) + " is " + stored + ", not " + given;
}

}  // namespace bsk
