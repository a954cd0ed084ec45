/*
 * Ties each command word to its help text, its usage line and the code that runs it, as one
 * constant array. Each row instantiates setUpCommand with the command's options struct, set-up and
 * run, so three that do not fit together fail to compile. When the parser sets a row up, that
 * instance makes the options, binds them to the subcommand and returns a run that shares ownership
 * of them. Parsing fills the options afterwards, and the run reads them when it is called. Names
 * are matched exactly and the first match wins, so each name has to be unique.
 */
#include "commandline/command_table.h"

#include "commandline/career_command.h"
#include "commandline/check_command.h"
#include "commandline/export_command.h"
#include "commandline/game_command.h"
#include "commandline/games_command.h"
#include "commandline/import_command.h"
#include "commandline/leaders_command.h"
#include "commandline/live_command.h"
#include "commandline/log_command.h"
#include "commandline/report_command.h"
#include "commandline/restore_command.h"
#include "commandline/season_command.h"
#include "commandline/teams_command.h"

namespace bsk {

namespace {

// A new command is one row: its name, its description in the help, its usage line, and its
// options struct, set-up and run.
const Command kCommands[] = {
    {"report", "one of the printed reports, the same bytes as from the REPORTS Menu",
     "bsktball [-C DIR] report offensive|defensive|personal|ids [--team TEAM] [--output DEST] "
     "[--utf8]",
     setUpCommand<ReportCommandOptions, setUpReport, runReport>},
    {"export",
     "every player's figures as CSV or JSON, in ID order, or the season page (one "
     "self-contained web page)",
     "bsktball [-C DIR] export [--format csv|json|html] [--team TEAM] [--output FILE] "
     "[--min-games N] [--title TEXT] [SPLIT] "
     "[--data PATH]...",
     setUpCommand<ExportOptions, setUpExport, runExport>},
    {"leaders", "the players ranked by one statistic, highest first",
     "bsktball [-C DIR] leaders [--by STAT] [--top N] [--team TEAM] [--min-games N] [SPLIT] "
     "[--data PATH]...",
     setUpCommand<LeadersOptions, setUpLeaders, runLeaders>},
    {"import", "add a roster (players) or box scores (games) from a CSV file, all or nothing",
     "bsktball [-C DIR] import players|games FILE [--separator SEP] [--ignore NAME]... "
     "[--transliterate] [--again] [--date YYYY-MM-DD] [--opponent NAME] "
     "[--site home|away|neutral] [--opponent-score N] [--kind regular|playoff|exhibition]",
     setUpCommand<ImportOptions, setUpImport, runImport>},
    {"games", "the games of the game log in date order, and each team's record",
     "bsktball [-C DIR] games [--team TEAM] [--format text|csv|json] [--data PATH]...",
     setUpCommand<GamesOptions, setUpGames, runGames>},
    {"game", "show a game's box score, or remove the game from the totals and the game log",
     "bsktball [-C DIR] game show N [--format text|csv|json] [--output DEST] [--utf8] "
     "[--plays]\n"
     "       bsktball [-C DIR] game remove N",
     setUpCommand<GameOptions, setUpGame, runGame>},
    {"log", "a player's games in the game log beside the data file's totals",
     "bsktball [-C DIR] log ID [--format text|csv|json]",
     setUpCommand<LogOptions, setUpLog, runLog>},
    {"restore",
     "put the backup pair (BSKTBALL.BAK, BSKTBALL.DB.BAK) back; a second restore undoes it",
     "bsktball [-C DIR] restore", setUpCommand<RestoreOptions, setUpRestore, runRestore>},
    {"teams", "every team on file with its number of players, in the order they first appear",
     "bsktball [-C DIR] teams [--format text|csv|json] [--data PATH]...",
     setUpCommand<TeamsOptions, setUpTeams, runTeams>},
    {"live",
     "keep a game as it is played, on the live scorebook's screen (one key per event); ESC "
     "leaves it live, F10 puts it into the totals",
     "bsktball [-C DIR] live [--team TEAM] [--opponent NAME] [--date YYYY-MM-DD] "
     "[--site home|away|neutral] [--kind regular|playoff|exhibition] [--foul-limit N]",
     setUpCommand<LiveOptions, setUpLive, runLive>},
    {"season",
     "close the season: the data file and its game log kept as NAME.DAT and NAME.DB, and the "
     "same players go on with every count 0",
     "bsktball [-C DIR] season close NAME", setUpCommand<SeasonOptions, setUpSeason, runSeason>},
    {"career", "each player's totals and per-game figures over several season files",
     "bsktball [-C DIR] career --data PATH... [--format text|csv|json]",
     setUpCommand<CareerOptions, setUpCareer, runCareer>},
    {"check",
     "check the data file and its game log (reads them, never writes); exit 1 with findings, "
     "2 when it cannot",
     "bsktball [-C DIR] check", setUpCommand<CheckOptions, setUpCheck, runCheck>},
};

}  // namespace

// The span looks into an array that lives as long as the program, so the address of a row stays
// good between calls. The parser relies on this: namedCommand returns a pointer to a row from one
// call, and parsedWith compares it with the rows of another. If each call built its own table, the
// pointer would dangle and the comparison would no longer find the row.
std::span<const Command> commandTable() {
    // The array converts to a span of its own length, so a new row needs no count changed here. A
    // synopsis may hold a line break, as the one of game does; its second line then carries its
    // own indent.
    return kCommands;
}

}  // namespace bsk
