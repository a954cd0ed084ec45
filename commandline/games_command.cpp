#include "commandline/games_command.h"

#include <CLI/CLI.hpp>

#include "base/cp437.h"
#include "base/text_format.h"
#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/game_jobs.h"
#include "commandline/game_tables.h"
#include "core/data/player_walk.h"
#include "core/data/team_selection.h"
#include "core/gamelog/game_views.h"

namespace bsk {

namespace {

Table gamesTable(const std::vector<GameSummary>& games) {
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
    for (const GameSummary& summary : games) {
        const Game& game = summary.game;
        const std::optional<char> result = summary.result();
        table.addRow({game.id, shownText(game.date), textCell(shownText(game.team)),
                      textCell(shownText(game.opponent)),
                      game.site ? TableCell(std::string(siteName(*game.site))) : TableCell(),
                      std::string(kindName(game.kind)), summary.teamPoints,
                      numberCell(game.opponentScore),
                      result ? TableCell(std::string(1, *result)) : TableCell(),
                      std::int64_t{summary.players}});
    }
    return table;
}

std::string recordText(const TeamRecord& record) {
    std::string text =
        (record.team.empty() ? std::string("(several teams)") : shownText(record.team)) + ": " +
        std::to_string(record.wins) + "-" + std::to_string(record.losses);
    if (record.ties > 0) text += "-" + std::to_string(record.ties);
    const std::int32_t unscored = record.games - record.wins - record.losses - record.ties;
    text += " in " + std::to_string(record.games) + (record.games == 1 ? " game" : " games");
    if (unscored > 0) {
        text += " (" + std::to_string(unscored) + " without the opponent's score)";
    }
    return text + "\n";
}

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

// The log's team for --team (UTF-8 without trailing blanks); nothing for every team. A team
// no player is on fails.
std::optional<std::string> chosenTeam(const std::optional<std::string>& team, DataFile& file) {
    const std::string selection = teamSelectionOf(team);
    if (selection == kAllTeams) return std::nullopt;
    bool found = false;
    forEachPlayer(file, selection, "read the teams",
                  [&found](std::int16_t, const RecordBuffer&) { found = true; });
    const std::string name =
        cp437::toUtf8(withoutTrailingBlanks(selection), cp437::LineControls::AsGlyphs);
    if (!found) throw JobFailure("no player is on team \"" + name + "\"");
    return name;
}

}  // namespace

void setUpGames(CLI::App& command, GamesOptions& options) {
    addTeamOption(command, options.team);
    command.add_option("--format", options.format, "text (the default), csv or json")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"text", "csv", "json"}));
}

int runGames(const GamesOptions& options, const Context& context) {
    teamSelectionOf(options.team);  // a TEAM that does not fit is a usage error
    DataFile file;
    openDataFileForReading(context, file);
    std::string text;
    withGameLog(file, [&] {
        GameFilter filter;
        filter.team = chosenTeam(options.team, file);
        const GameLog log = openLogForReading(file);
        const std::vector<GameSummary> games = log.appliedGames(filter);
        const Table table = gamesTable(games);
        const std::vector<TeamRecord> records = teamRecords(games);
        switch (tableFormatNamed(options.format)) {
            case TableFormat::Text:
                text = tableText(table);
                if (!records.empty()) text += "\n";
                for (const TeamRecord& record : records) text += recordText(record);
                break;
            case TableFormat::Csv:
                text = tableCsv(table);
                break;
            case TableFormat::Json:
                text = nlohmann::ordered_json{{"games", tableJson(table)},
                                              {"records", recordsJson(records)}}
                           .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                       "\n";
                break;
        }
    });
    writeOut(text);
    return kExitDone;
}

}  // namespace bsk
