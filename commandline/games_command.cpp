/*
 * Lists applied games with each team's win-loss record, from one data file's log or from several
 * files of a league. runGames turns --team into a selection and then takes one of the two paths.
 * Both check that the team has players, read the games through a GameFilter, fill the same table
 * and hand it with the records to gamesText. The text is built completely before writeOut is
 * called, so a failure on the way prints no partial list.
 */
#include "commandline/games_command.h"

#include <CLI/CLI.hpp>

#include "base/cp437.h"
#include "base/text_format.h"
#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/game_jobs.h"
#include "commandline/game_tables.h"
#include "commandline/league_jobs.h"
#include "core/data/player_walk.h"
#include "core/data/team_selection.h"
#include "core/gamelog/game_views.h"
#include "core/league/league_reads.h"

namespace bsk {

namespace {

// The games table; with a file column, each game's row starts with its file.
Table gamesTable(bool fileColumn) {
    // The order here has to match the cells pushed in addGameRows, which have no names of their
    // own. Each entry is the CSV and JSON key, the text heading, and true where the column is
    // aligned right.
    Table table{{{"game", "game", true},
                 {"date", "date"},
                 {"team", "team"},
                 {"opponent", "opponent"},
                 {"site", "site"},
                 {"kind", "kind"},
                 {"points", "pts", true},
                 {"opponent_score", "opp", true},
                 {"result", "res"},
                 {"players", "players", true}},
                {}};
    if (fileColumn) table.columns.insert(table.columns.begin(), TableColumn{"file", "file"});
    return table;
}

// A row for each game; fileName starts each row when the table has a file column.
void addGameRows(Table& table, const std::vector<GameSummary>& games,
                 const std::optional<std::string>& fileName) {
    for (const GameSummary& summary : games) {
        const Game& game = summary.game;
        const std::optional<char> result = summary.result();
        std::vector<TableCell> row{
            game.id,
            shownText(game.date),
            textCell(shownText(game.team)),
            textCell(shownText(game.opponent)),
            game.site ? TableCell(std::string(siteName(*game.site))) : TableCell(),
            std::string(kindName(game.kind)),
            summary.teamPoints,
            numberCell(game.opponentScore),
            result ? TableCell(std::string(1, *result)) : TableCell(),
            std::int64_t{summary.players}};
        // A file name must be passed exactly when the table was made with the file column;
        // otherwise every cell of the row sits under the wrong heading.
        if (fileName) row.insert(row.begin(), *fileName);
        table.addRow(std::move(row));
    }
}

// With 12 games, 7 wins, 3 losses and 1 tie the line ends "7-3-1 in 12 games (1 without the
// opponent's score)". Ties are left out when there are none, giving "7-3".
std::string recordText(const TeamRecord& record) {
    std::string text =
        (record.team.empty() ? std::string("(several teams)") : shownText(record.team)) + ": " +
        std::to_string(record.wins) + "-" + std::to_string(record.losses);
    if (record.ties > 0) text += "-" + std::to_string(record.ties);
    // A game without the opponent's score has no result, so it is counted in games but in none of
    // the other three; the remainder is their number.
    const std::int32_t unscored = record.games - record.wins - record.losses - record.ties;
    text += " in " + std::to_string(record.games) + (record.games == 1 ? " game" : " games");
    if (unscored > 0) {
        text += " (" + std::to_string(unscored) + " without the opponent's score)";
    }
    return text + "\n";
}

// Writes the team as the record holds it, so the one shown as "(several teams)" in the text form
// has an empty string here.
nlohmann::ordered_json recordsJson(const std::vector<TeamRecord>& records) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TeamRecord& record : records) {
        list.push_back({{"team", record.team},
                        {"games", record.games},
                        {"wins", record.wins},
                        {"losses", record.losses},
                        {"ties", record.ties}});
    }
    return list;
}

// The log's team for --team; nothing for every team. A team no player is on fails.
std::optional<std::string> chosenTeam(const std::string& selection, DataFile& file) {
    // No name means every team, and the walk through the players is skipped. Otherwise the walk
    // only notes that at least one player matched, which separates a mistyped team from a real one
    // that has no games yet.
    const std::optional<std::string> name = loggedTeamOf(selection);
    if (!name) return name;
    bool found = false;
    forEachPlayer(file, selection, "read the teams",
                  [&found](std::int16_t, const RecordBuffer&) { found = true; });
    if (!found) throw JobFailure("no player is on team \"" + *name + "\"");
    return name;
}

// The table and each team's record in the chosen form.
std::string gamesText(const Table& table, const std::vector<TeamRecord>& records,
                      const std::string& format) {
    std::string text;
    switch (tableFormatNamed(format)) {
        case TableFormat::Text:
            text = tableText(table);
            // The blank line sets the records apart from the table and is left out when no team
            // has a record.
            if (!records.empty()) text += "\n";
            for (const TeamRecord& record : records) text += recordText(record);
            break;
        case TableFormat::Csv:
            // CSV holds the games alone; record lines of another shape would break its columns.
            text = tableCsv(table);
            break;
        case TableFormat::Json:
            // Invalid UTF-8 in a name is replaced, not thrown on, by the handler given to dump.
            text = nlohmann::ordered_json{{"games", tableJson(table)},
                                          {"records", recordsJson(records)}}
                       .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                   "\n";
            break;
    }
    return text;
}

// The games of every file of the league, file after file, each team's record over them all.
std::string leagueGamesText(const GamesOptions& options, const std::string& selection,
                            const Context& context) {
    const std::vector<LeagueFile> files = openLeagueForReading(options.data, context);
    requireTeamInLeague(files, selection);
    GameFilter filter;
    filter.team = loggedTeamOf(selection);
    std::vector<std::vector<GameSummary>> games;
    // The result has one list for each file in the order of files, which the loop below relies on
    // when it uses one index for both.
    guardedLeague([&] { games = leagueGames(files, filter); });
    // A single file given with --data produces the same columns as the plain command.
    const bool fileColumn = files.size() > 1;
    Table table = gamesTable(fileColumn);
    std::vector<GameSummary> all;
    for (std::size_t index = 0; index < files.size(); ++index) {
        addGameRows(table, games[index],
                    fileColumn ? std::optional(files[index].shownName()) : std::nullopt);
        all.insert(all.end(), games[index].begin(), games[index].end());
    }
    // Computed over the joined list, so a team with 3 wins in one file and 2 in another gets one
    // record with 5 wins.
    return gamesText(table, teamRecords(all), options.format);
}

}  // namespace

void setUpGames(CLI::App& command, GamesOptions& options) {
    addTeamOption(command, options.team);
    command.add_option("--format", options.format, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
    addDataOption(command, options.data);
}

int runGames(const GamesOptions& options, const Context& context) {
    // A TEAM that does not fit is a usage error.
    const std::string selection = teamSelectionOf(options.team);
    // The league path returns here, so the data file of the working directory is not opened when
    // --data is given.
    if (!options.data.empty()) {
        writeOut(leagueGamesText(options, selection, context));
        return kExitDone;
    }
    DataFile file;
    openDataFileForReading(context, file);
    std::string text;
    withGameLog(file, [&] {
        GameFilter filter;
        // Checked before the log is opened, so an unknown team fails even where the log is missing
        // and would merely hold no games.
        filter.team = chosenTeam(selection, file);
        const GameLog log = openLogForReading(file);
        const std::vector<GameSummary> games = log.appliedGames(filter);
        Table table = gamesTable(false);
        addGameRows(table, games, std::nullopt);
        text = gamesText(table, teamRecords(games), options.format);
    });
    // Written after the lambda has ended, when the log is closed again and the text is complete.
    writeOut(text);
    return kExitDone;
}

}  // namespace bsk
