/*
 * Works out a game from two images of the data file, before and after an import, by comparing them
 * record by record. A record that differs becomes one game line holding the new stored counts less
 * the old ones. The team comes from the changed records, and a flag is raised when they disagree.
 * gameOf then joins that result with the details given on the command line into the game the log
 * takes.
 */
#include "core/imports/game_import.h"

#include <cstring>

#include "base/cp437.h"
#include "base/text_format.h"
#include "core/data/player_record.h"
#include "core/gamelog/stored_totals.h"

namespace bsk {

namespace {

// A record past the end of content comes back as zero bytes, so a record that only the new image
// holds is compared against zeros.
RecordBuffer recordAt(std::string_view content, std::size_t index) {
    RecordBuffer record{};
    if ((index + 1) * kRecordSize <= content.size()) {
        std::memcpy(record.data(), content.data() + index * kRecordSize, kRecordSize);
    }
    return record;
}

}  // namespace

ImportedGame importedGame(std::string_view content, std::string_view newContent) {
    ImportedGame game;
    bool teamSeen = false;
    const std::size_t records = newContent.size() / kRecordSize;
    // Index 0, record 1, is the control record and is passed over. IDs count from 1, so index 1 is
    // ID 2.
    for (std::size_t index = 1; index < records; ++index) {
        if (index * kRecordSize + kRecordSize <= content.size() &&
            std::memcmp(content.data() + index * kRecordSize,
                        newContent.data() + index * kRecordSize, kRecordSize) == 0) {
            continue;
        }
        const auto id = static_cast<std::int32_t>(index + 1);
        const RecordBuffer after = recordAt(newContent, index);
        const GameLine before = storedLine(recordAt(content, index), id);
        GameLine line = storedLine(after, id);
        for (const CountField& field : kCountFields) {
            // Free throws of 40 before and 46 after leave 6 in the line.
            line.*field.count -= before.*field.count;
        }
        game.lines.push_back(line);
        const std::string team =
            cp437::toUtf8(withoutTrailingBlanks(recordText(after, TextField::Team)),
                          cp437::LineControls::AsGlyphs);
        // A flag of its own, since a blank team is a value too: a blank one followed by a named
        // one makes several teams.
        if (!teamSeen) {
            game.team = team;
            teamSeen = true;
        } else if (team != game.team) {
            game.severalTeams = true;
        }
    }
    return game;
}

Game gameOf(const ImportedGame& imported, const GameDetails& details, std::string source) {
    Game game;
    game.date = details.date;
    game.team = imported.severalTeams ? std::string() : imported.team;
    game.opponent = details.opponent;
    game.site = details.site;
    game.opponentScore = details.opponentScore;
    game.kind = details.kind;
    game.source = std::move(source);
    return game;
}

}  // namespace bsk
