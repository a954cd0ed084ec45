/*
 * Joins the rows of the game log with names and totals from the data file, for showing. A player
 * ID from the log goes through playerRecord, which checks it against the records on file, and
 * nameIn, which turns the result into a name; boxScore and playerLog both build on that pair.
 * teamRecords works only on summaries its caller has already loaded, and shownText prepares log
 * text for a screen.
 */
#include "core/gamelog/game_views.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/text_format.h"
#include "base/utf8.h"
#include "core/data/team_selection.h"
#include "core/gamelog/stored_totals.h"

namespace bsk {

namespace {

constexpr std::string_view kStep = "read the players";

// The record of player id, or nothing when id is not a player on file.
std::optional<RecordBuffer> playerRecord(DataFile& dataFile, std::int32_t id) {
    // An ID outside the records in use is never read, so a log line of such a player gets an empty
    // name with onFile false instead of a failed read.
    if (id < kFirstPlayerRecord || id >= dataFile.readNextRecord(kStep)) return std::nullopt;
    return dataFile.readRecord(id, kStep);
}

PlayerName nameIn(const std::optional<RecordBuffer>& record) {
    PlayerName name;
    if (!record) return name;
    name.onFile = true;
    name.lastName = std::string(withoutTrailingBlanks(recordText(*record, TextField::LastName)));
    name.firstName = std::string(withoutTrailingBlanks(recordText(*record, TextField::FirstName)));
    return name;
}

}  // namespace

std::optional<std::string> loggedTeamOf(std::string_view teamSelection) {
    if (teamSelection == kAllTeams) return std::nullopt;
    return cp437::toUtf8(withoutTrailingBlanks(teamSelection), cp437::LineControls::AsGlyphs);
}

// The linear search keeps the teams in the order first met: games of Owls, Hawks, Owls give Owls
// with 2 games, then Hawks with 1. Games with an empty team share one record.
std::vector<TeamRecord> teamRecords(std::span<const GameSummary> games) {
    std::vector<TeamRecord> records;
    for (const GameSummary& game : games) {
        auto record = std::find_if(records.begin(), records.end(),
                                   [&](const TeamRecord& r) { return r.team == game.game.team; });
        if (record == records.end()) {
            records.push_back({game.game.team});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            record = records.end() - 1;
        }
        ++record->games;
        // Without a known result the blank falls to the default: the game counts in games alone,
        // so games can exceed wins, losses and ties together.
        switch (game.result().value_or(' ')) {
            case 'W':
                ++record->wins;
                break;
            case 'L':
                ++record->losses;
                break;
            case 'T':
                ++record->ties;
                break;
            default:
                break;
        }
    }
    return records;
}

PlayerName playerName(DataFile& dataFile, std::int32_t id) {
    return nameIn(playerRecord(dataFile, id));
}

std::optional<BoxScore> boxScore(const GameLog& log, DataFile& dataFile, std::int64_t id) {
    const std::optional<Game> game = log.game(id);
    if (!game || (game->state != GameState::Applied && game->state != GameState::Live)) {
        return std::nullopt;
    }
    BoxScore box;
    box.summary.game = *game;
    for (const GameLine& line : log.lines(id)) {
        box.players.push_back({line, playerName(dataFile, line.playerId)});
        addCounts(box.totals, line);
    }
    // The points come from the summed lines, so the summary agrees with the rows listed.
    box.summary.teamPoints = box.totals.points();
    box.summary.players = static_cast<std::int32_t>(box.players.size());
    return box;
}

PlayerLog playerLog(const GameLog& log, DataFile& dataFile, std::int32_t id) {
    PlayerLog player;
    player.playerId = id;
    const std::optional<RecordBuffer> record = playerRecord(dataFile, id);
    player.name = nameIn(record);
    if (record) player.stored = storedLine(*record, id);
    player.games = log.playerLines(id);
    player.logged.playerId = player.notFromGames.playerId = id;
    for (const PlayerGameLine& game : player.games) addCounts(player.logged, game.line);
    for (const CountField& field : kCountFields) {
        // With 50 free throws stored and 30 logged this gives 20; it is negative when the log
        // holds more than the data file.
        player.notFromGames.*field.count = player.stored.*field.count - player.logged.*field.count;
        if (player.notFromGames.*field.count != 0) player.differs = true;
    }
    return player;
}

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = utf8::decodeAt(text, at, codePoint);
        // One bad byte is skipped at a time, which keeps the loop moving and resumes decoding at
        // the next byte: 41 FF 42 becomes "A?B".
        if (length == 0) {
            shown.push_back('?');
            ++at;
            continue;
        }
        // These code points equal their byte values, so the cast loses nothing; an escape
        // character comes out as a glyph and cannot steer the terminal.
        if (codePoint < 0x20 || codePoint == 0x7F) {
            utf8::append(shown, cp437::toUnicode(static_cast<std::uint8_t>(codePoint)));
        } else if (codePoint >= 0x80 && codePoint < 0xA0) {
            shown.push_back('?');  // C1 controls have no glyph
        } else {
            shown.append(text.substr(at, length));
        }
        at += length;
    }
    return shown;
}

}  // namespace bsk
