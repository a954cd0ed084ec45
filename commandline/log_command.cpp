/*
 * Shows one player's games from the game log, closed by their sums, as text, CSV or JSON. runLog
 * reads the player's lines into a PlayerLog, logOutput renders them into one string, and that
 * string is written only after the log has been read. The heads and the cells are both generated
 * from kCountFields, so a count field added there reaches every format. What the stored totals
 * hold beyond the logged games is shown apart from the sums, and only when player.differs is set.
 */
#include "commandline/log_command.h"

#include <CLI/CLI.hpp>

#include "base/cp437.h"
#include "commandline/box_score.h"
#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/game_jobs.h"
#include "commandline/game_tables.h"
#include "core/gamelog/game_views.h"

namespace bsk {

namespace {

constexpr std::string_view kNotFromGames = "not from games";

// Six describing columns, then one for each count field, then the points. Rows are matched to them
// by position, so the six cells that callers hand to countCells must keep this order.
std::vector<TableColumn> logColumns() {
    std::vector<TableColumn> columns = {{"date", "date"},         {"game", "game", true},
                                        {"opponent", "opponent"}, {"site", "site"},
                                        {"result", "res"},        {"score", "score"}};
    for (const CountField& field : kCountFields) {
        const std::string_view key = field.key;
        columns.push_back({std::string(key), std::string(key), true});
    }
    columns.push_back({"pts", "pts", true});
    return columns;
}

// Appends the counts to the describing cells it is given. Game rows, the total and the CSV
// difference row all go through here, which keeps their columns aligned.
std::vector<TableCell> countCells(std::vector<TableCell> cells, const GameLine& line) {
    for (const CountField& field : kCountFields) cells.emplace_back(line.*field.count);
    cells.emplace_back(line.points());
    return cells;
}

// The total row is added even for a player without games and must stay the last one, because the
// JSON form removes it by position.
Table logTable(const PlayerLog& player) {
    Table table{logColumns(), {}};
    for (const PlayerGameLine& game : player.games) {
        const Game& played = game.game.game;
        const std::optional<char> result = game.game.result();
        // An unknown site, result or opponent's score leaves its cell empty. The score puts the
        // player's team first: 61 points against 58 gives "61-58", whatever the result.
        table.addRow(countCells(
            {shownText(played.date), played.id, textCell(shownText(played.opponent)),
             played.site ? TableCell(std::string(siteName(*played.site))) : TableCell(),
             result ? TableCell(std::string(1, *result)) : TableCell(),
             played.opponentScore ? TableCell(std::to_string(game.game.teamPoints) + "-" +
                                              std::to_string(*played.opponentScore))
                                  : TableCell()},
            game.line));
    }
    table.addRow(countCells({std::string("log total"), {}, {}, {}, {}, {}}, player.logged));
    return table;
}

// "not from games: 1 games, -2 free throws made".
std::string differenceText(const GameLine& difference) {
    std::string text(kNotFromGames);
    text += ":";
    // Chooses the separator: a blank after the colon, a comma and a blank before each later count.
    // Testing the loop position would not do, since fields with a count of 0 are skipped.
    bool first = true;
    for (const CountField& field : kCountFields) {
        const std::int64_t count = difference.*field.count;
        if (count == 0) continue;
        text += (first ? " " : ", ") + std::to_string(count) + " " + std::string(field.name);
        first = false;
    }
    return text + "\n";
}

// The ordered object keeps the keys in the order of kCountFields, with pts last. The keys are the
// short column keys, not the longer names that differenceText prints.
nlohmann::ordered_json countsJson(const GameLine& line) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const CountField& field : kCountFields) {
        object[std::string(field.key)] = line.*field.count;
    }
    object["pts"] = line.points();
    return object;
}

std::string logOutput(const PlayerLog& player, TableFormat format) {
    Table table = logTable(player);
    const std::string name = cp437::toUtf8(nameText(player.name), cp437::LineControls::AsGlyphs);
    switch (format) {
        case TableFormat::Text: {
            std::string text = "ID " + std::to_string(player.playerId) + ": " + name + "\n";
            text += tableText(table);
            if (player.differs) text += differenceText(player.notFromGames);
            return text;
        }
        case TableFormat::Csv:
            // CSV has no place for a line outside the table, so the difference becomes one more
            // row, after the log total.
            if (player.differs) {
                table.addRow(countCells({std::string(kNotFromGames), {}, {}, {}, {}, {}},
                                        player.notFromGames));
            }
            return tableCsv(table);
        case TableFormat::Json: {
            nlohmann::ordered_json rows = tableJson(table);
            // Takes the total row out of the games, as it has its own key, log_total, below.
            rows.erase(rows.size() - 1);
            nlohmann::ordered_json object = {{"id", player.playerId},
                                             {"name", name},
                                             {"games", rows},
                                             {"log_total", countsJson(player.logged)},
                                             {"not_from_games", nullptr}};
            // The key is there in either case: null says that the stored totals agree with the
            // log, an object gives the difference.
            if (player.differs) object["not_from_games"] = countsJson(player.notFromGames);
            // Bytes that are not valid UTF-8 are replaced in the output; with the library's
            // default handler dump would throw on them.
            return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }
    }
    return {};
}

}  // namespace

void setUpLog(CLI::App& command, LogOptions& options) {
    command.add_option("id", options.id, "the player's ID")->required()->option_text("ID");
    command.add_option("--format", options.format, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
}

int runLog(const LogOptions& options, const Context& context) {
    // The ID is checked before the data file is opened, so a mistyped one fails as an argument,
    // not as a file problem.
    const int id = wholeArgument(options.id, 1, "ID");
    DataFile file;
    openDataFileForReading(context, file);
    std::string text;
    withGameLog(file, [&] {
        const GameLog log = openLogForReading(file);
        const PlayerLog player = playerLog(log, file, id);
        // playerLog gives a result for an ID without a player too; onFile tells the two apart.
        if (!player.name.onFile) {
            throw JobFailure("ID " + std::to_string(id) + ": not a player on file");
        }
        text = logOutput(player, tableFormatNamed(options.format));
    });
    writeOut(text);
    return kExitDone;
}

}  // namespace bsk
