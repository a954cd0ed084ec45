/*
 * Gathers what does not fit in a game log, within itself and against its data file's totals, as
 * text findings rather than stopping at the first. checkGameLog opens the log for reading, reads
 * the stored totals once and hands both on: checkLines looks at single lines, checkTotals at sums
 * per player. All steps append to one vector, so findings come in the order the steps run.
 */
#include "core/gamelog/game_log_check.h"

#include "core/gamelog/game_log.h"
#include "core/gamelog/stored_totals.h"

namespace bsk {

namespace {

// A made count and its attempted count as member pointers, so that one loop in checkLines serves
// each row of kShots.
struct Shot {
    std::int64_t GameLine::*made;
    std::int64_t GameLine::*attempted;
    std::string_view name;
};
constexpr Shot kShots[] = {
    {&GameLine::ftm, &GameLine::fta, "free throws"},
    {&GameLine::fg2m, &GameLine::fg2a, "field goals"},
    {&GameLine::fg3m, &GameLine::fg3a, "three-pointers"},
};

std::string gameText(std::int64_t id) {
    return "game " + std::to_string(id) + ": ";
}

void checkLines(const GameLog& log, std::int16_t nextRecord, std::vector<std::string>& findings) {
    for (const auto& [gameId, line] : log.allLines()) {
        if (line.playerId >= nextRecord) {
            findings.push_back(gameText(gameId) + "a line of ID " + std::to_string(line.playerId) +
                               ", which is not a player (NextRecord " + std::to_string(nextRecord) +
                               ")");
        }
        for (const Shot& shot : kShots) {
            if (line.*shot.made > line.*shot.attempted) {
                findings.push_back(gameText(gameId) + "ID " + std::to_string(line.playerId) + ": " +
                                   std::string(shot.name) + " made " +
                                   std::to_string(line.*shot.made) + " above attempted " +
                                   std::to_string(line.*shot.attempted));
            }
        }
    }
}

void checkTotals(const GameLog& log, const StoredTotals& stored,
                 std::vector<std::string>& findings) {
    // Without a filter this sums applied games only, so a game left adding or removing does not
    // weigh against the stored totals.
    for (const GameLine& logged : log.splitTotals()) {
        // For an ID below kFirstPlayerRecord the difference is negative and the cast wraps to a
        // huge index; the test below skips that line before the index is used.
        const auto index = static_cast<std::size_t>(logged.playerId - kFirstPlayerRecord);
        if (logged.playerId < kFirstPlayerRecord || logged.playerId >= stored.nextRecord ||
            index >= stored.players.size()) {
            continue;  // not a player: a finding of the lines
        }
        const GameLine& total = stored.players[index];
        for (const CountField& field : kCountFields) {
            // Only a sum above the total counts: 12 logged against 10 stored is a finding, 10
            // against 12 is not.
            if (logged.*field.count > total.*field.count) {
                findings.push_back("record " + std::to_string(logged.playerId) +
                                   ": the game log holds " + std::to_string(logged.*field.count) +
                                   " " + std::string(field.name) + ", the data file " +
                                   std::to_string(total.*field.count));
            }
        }
    }
}

}  // namespace

std::vector<std::string> checkGameLog(const std::filesystem::path& logPath, DataFile& dataFile) {
    std::vector<std::string> findings;
    try {
        const GameLog log(logPath, GameLog::Access::ReadOnly);
        if (!log.exists()) return findings;
        const std::string name = logPath.filename().string();
        for (const std::string& problem : log.integrityProblems()) {
            findings.push_back(name + ": " + problem);
        }
        // A DataFileError from here passes the handler below and reaches the caller.
        const StoredTotals stored = readStoredTotals(dataFile);
        checkLines(log, stored.nextRecord, findings);
        for (const Game& game : log.pendingGames()) {
            findings.push_back(gameText(game.id) + "left " + std::string(stateName(game.state)) +
                               " by a change that was stopped (the next change of the data "
                               "file completes or undoes it)");
        }
        checkTotals(log, stored, findings);
    } catch (const GameLogError& error) {
        // Findings gathered before the failure are kept, and the failure becomes the last one.
        findings.push_back(error.what());
    }
    return findings;
}

}  // namespace bsk
