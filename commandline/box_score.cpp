/*
 * Turns a finished box score, its game and its events into output: fixed-width text lines, a table
 * of typed cells and a JSON object. The text functions work in CP437, one byte per character, so
 * that byte counts equal screen columns; the game's UTF-8 strings pass through cp437Shown on the
 * way in, while player names are already CP437. The table goes the other way and converts the
 * names to UTF-8, and the JSON takes the game's strings unchanged. Rebounds, field goals and
 * percentages are derived from the stored counts at each use, and nothing is kept between calls.
 */
#include "commandline/box_score.h"

#include <algorithm>

#include "base/cp437.h"
#include "base/number_text.h"
#include "base/utf8.h"
#include "core/gamelog/play_by_play.h"

namespace bsk {

namespace {

// Shared by the heading and the rows of the text table; both put 5 columns of ID, a space and this
// width before the first count.
constexpr std::size_t kNameWidth = 17;

// Text wider than the column comes back whole, so a large value shifts the rest of its row instead
// of losing digits. The size test comes first because the unsigned subtraction would wrap.
std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string madeOf(std::int64_t made, std::int64_t attempted) {
    return std::to_string(made) + "-" + std::to_string(attempted);
}

// No attempts give "-" instead of a division by zero. Scaling by 100 before dividing keeps the
// ratio in integers: 3 of 8 goes in as 300 over 8, which is 37.5.
std::string percentText(std::int64_t made, std::int64_t attempted) {
    if (attempted <= 0) return "-";
    char text[kNumberTextRoom];
    char* end = putRatio(text, Ratio{100 * made, attempted}, 1);
    return std::string(text, static_cast<std::size_t>(end - text));
}

// One line of the player table: ID (or blank), name, and the counts.
std::string countsLine(const std::string& id, const std::string& name, const GameLine& line) {
    std::string text = rightAligned(id, 5) + " ";
    // Cutting by bytes is sound because the name is CP437; in UTF-8 it could split a character.
    std::string cut = name.substr(0, kNameWidth);
    cut.resize(kNameWidth, ' ');
    text += cut;
    // Field goals count both kinds of shot: 4-9 twos and 2-5 threes print as 6-14.
    text += rightAligned(madeOf(line.fg2m + line.fg3m, line.fg2a + line.fg3a), 6);
    text += rightAligned(madeOf(line.fg3m, line.fg3a), 6);
    text += rightAligned(madeOf(line.ftm, line.fta), 6);
    text += rightAligned(std::to_string(line.oreb), 5);
    text += rightAligned(std::to_string(line.dreb), 5);
    for (const std::int64_t count :
         {line.oreb + line.dreb, line.ast, line.stl, line.blk, line.pf, line.tov, line.points()}) {
        text += rightAligned(std::to_string(count), 4);
    }
    return text;
}

std::string teamText(const Game& game) {
    return game.team.empty() ? std::string("Team") : cp437Shown(game.team);
}

}  // namespace

// Each decoded character yields one byte, so a three-byte character with no CP437 equivalent
// becomes a single '?', not three.
std::string cp437Shown(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = utf8::decodeAt(text, at, codePoint);
        const std::optional<std::uint8_t> byte =
            length == 0 ? std::nullopt : cp437::fromUnicode(codePoint);
        bytes.push_back(byte ? static_cast<char>(*byte) : '?');
        // A failed decode has length 0; stepping one byte then keeps the loop from standing still
        // and retries at the next byte.
        at += std::max<std::size_t>(length, 1);
    }
    return bytes;
}

// A missing first name leaves the last name alone, without a trailing comma.
std::string nameText(const PlayerName& name) {
    if (!name.onFile) return "(not on file)";
    return name.firstName.empty() ? name.lastName : name.lastName + ", " + name.firstName;
}

std::vector<std::string> boxScoreText(const BoxScore& box) {
    const Game& game = box.summary.game;
    std::vector<std::string> lines;
    std::string title = "game " + std::to_string(game.id) + ": " + teamText(game);
    if (!game.opponent.empty()) {
        // A game with no site recorded also reads "vs", since an empty optional differs from Away.
        title += (game.site == GameSite::Away ? " at " : " vs ") + cp437Shown(game.opponent);
    }
    lines.push_back(title);
    std::string when = cp437Shown(game.date);
    if (game.site) when += ", " + std::string(siteName(*game.site));
    when += ", " + std::string(kindName(game.kind));
    if (game.state == GameState::Live) when += ", live";
    lines.push_back(when);
    std::string score = teamText(game) + " " + std::to_string(box.summary.teamPoints);
    // The opponent's score is dereferenced inside this branch, which relies on a result existing
    // only when that score is set.
    if (const std::optional<char> result = box.summary.result()) {
        score += ", " +
                 (game.opponent.empty() ? std::string("opponent") : cp437Shown(game.opponent)) +
                 " " + std::to_string(*game.opponentScore) + ": " + *result;
    }
    lines.push_back(score);
    lines.emplace_back();
    // The widths here must match those in countsLine, 79 columns in all; change both together.
    std::string heading = rightAligned("ID", 5) + " Name" + std::string(kNameWidth - 4, ' ');
    for (const char* column : {"FGM-A", "3PM-A", "FTM-A"}) heading += rightAligned(column, 6);
    for (const char* column : {"OREB", "DREB"}) heading += rightAligned(column, 5);
    for (const char* column : {"REB", "AST", "STL", "BLK", "PF", "TOV", "PTS"}) {
        heading += rightAligned(column, 4);
    }
    lines.push_back(heading);
    for (const BoxScoreLine& player : box.players) {
        lines.push_back(
            countsLine(std::to_string(player.line.playerId), nameText(player.name), player.line));
    }
    lines.push_back(countsLine("", "Totals", box.totals));
    lines.emplace_back();
    const GameLine& totals = box.totals;
    // Team percentages come from the summed counts, not from averaging the players' percentages,
    // which would weigh 1 of 1 like 5 of 20.
    lines.push_back("FG% " + percentText(totals.fg2m + totals.fg3m, totals.fg2a + totals.fg3a) +
                    "  3P% " + percentText(totals.fg3m, totals.fg3a) + "  FT% " +
                    percentText(totals.ftm, totals.fta));
    return lines;
}

// Names are looked up by player ID and prepared from the box score, so events and box should
// belong to the same game. The result has at least one line, even without events.
std::vector<std::string> playByPlayText(const std::vector<GameEvent>& events, const BoxScore& box) {
    PlayerNames names;
    for (const BoxScoreLine& player : box.players) {
        names[player.line.playerId] = nameText(player.name);
    }
    std::vector<std::string> lines =
        playByPlay(events, names, cp437Shown(box.summary.game.opponent));
    if (lines.empty()) lines.emplace_back("no plays");
    return lines;
}

Table boxScoreTable(const BoxScore& box) {
    Table table{{{"id", "id", true},     {"name", "name"},     {"fgm", "fgm", true},
                 {"fga", "fga", true},   {"fg_pct", "fg%"},    {"fg3m", "fg3m", true},
                 {"fg3a", "fg3a", true}, {"fg3_pct", "3p%"},   {"ftm", "ftm", true},
                 {"fta", "fta", true},   {"ft_pct", "ft%"},    {"oreb", "oreb", true},
                 {"dreb", "dreb", true}, {"reb", "reb", true}, {"ast", "ast", true},
                 {"stl", "stl", true},   {"blk", "blk", true}, {"pf", "pf", true},
                 {"tov", "tov", true},   {"pts", "pts", true}},
                {}};
    // Cells are positional: their order must follow the column list above, and a new column needs
    // a change in both places.
    auto addLine = [&table](TableCell id, std::string name, const GameLine& line) {
        table.addRow({std::move(id),
                      std::move(name),
                      line.fg2m + line.fg3m,
                      line.fg2a + line.fg3a,
                      ratioCell(line.fg2m + line.fg3m, line.fg2a + line.fg3a),
                      line.fg3m,
                      line.fg3a,
                      ratioCell(line.fg3m, line.fg3a),
                      line.ftm,
                      line.fta,
                      ratioCell(line.ftm, line.fta),
                      line.oreb,
                      line.dreb,
                      line.oreb + line.dreb,
                      line.ast,
                      line.stl,
                      line.blk,
                      line.pf,
                      line.tov,
                      line.points()});
    };
    for (const BoxScoreLine& player : box.players) {
        addLine(std::int64_t{player.line.playerId},
                cp437::toUtf8(nameText(player.name), cp437::LineControls::AsGlyphs), player.line);
    }
    // The totals row has no player, so its ID cell is left default-constructed.
    addLine({}, "Totals", box.totals);
    return table;
}

// Optional fields start as null and are overwritten where a value exists, so every key is present
// and the key order stays the same for all games.
nlohmann::ordered_json gameJson(const GameSummary& summary) {
    const Game& game = summary.game;
    nlohmann::ordered_json object = {{"game", game.id},
                                     {"date", game.date},
                                     {"team", game.team},
                                     {"opponent", nullptr},
                                     {"site", nullptr},
                                     {"kind", std::string(kindName(game.kind))},
                                     {"points", summary.teamPoints},
                                     {"opponent_score", nullptr},
                                     {"result", nullptr},
                                     {"players", summary.players},
                                     {"state", std::string(stateName(game.state))}};
    if (!game.opponent.empty()) object["opponent"] = game.opponent;
    if (game.site) object["site"] = std::string(siteName(*game.site));
    if (game.opponentScore) object["opponent_score"] = *game.opponentScore;
    if (const std::optional<char> result = summary.result()) {
        // A bare char would be stored as a JSON number, hence the one-character string.
        object["result"] = std::string(1, *result);
    }
    return object;
}

}  // namespace bsk
