/*
 * Supplies the maintenance tests with sample players, ways to open a data file, and readers for
 * what a screen or record holds. Where a test starts from given contents, they are written to disk
 * before comm opens the file. The readers turn display rows and record fields into plain values
 * for comparison.
 */
#include "maintenance_env.h"

namespace bsk::test {

PlayerData ordinaryPlayer() {
    PlayerData p;
    p.lastName = "Smith";
    p.firstName = "Anne";
    p.team = "Hawks";
    p.comments = "Quick guard";
    p.games = 4;
    p.ftMade = 4;
    p.ftAttempts = 5;
    p.fgMade = 4;
    p.fgAttempts = 10;
    p.threeMade = 2;
    p.threeAttempts = 3;
    p.offRebounds = 7;
    p.assists = 10;
    p.blocks = 31;
    p.steals = 0;
    p.defRebounds = 5;
    p.fouls = -3;
    p.turnovers = 12345;
    return p;
}

// Zero games and zero field goal attempts are zero divisors for averages and percentages, and 3 of
// 2 free throws is over 100 percent.
PlayerData noGamesPlayer() {
    PlayerData p;
    p.lastName = "Doe";
    p.firstName = "Jo";
    p.team = "Owls";
    p.games = 0;
    p.ftMade = 3;
    p.ftAttempts = 2;
    p.fgMade = 5;
    p.fgAttempts = 0;
    p.offRebounds = 2;
    p.defRebounds = 1;
    p.fouls = 6;
    return p;
}

// The counts fit 16 bits but their sums do not: 30000 + 30000 rebounds make 60000, above 32767.
PlayerData bigCountsPlayer() {
    PlayerData p;
    p.lastName = "Big";
    p.games = 1;
    p.ftMade = 32767;
    p.ftAttempts = 32767;
    p.fgMade = 20000;
    p.fgAttempts = 30000;
    p.threeMade = 30000;
    p.threeAttempts = 32767;
    p.offRebounds = 30000;
    p.assists = 1;
    p.defRebounds = 30000;
    return p;
}

// Gives quotients that need rounding: 47 steals in 20 games are 2.35, and 155 assists are 7.75.
PlayerData roundingPlayer() {
    PlayerData p;
    p.lastName = "Round";
    p.games = 20;
    p.ftMade = 1;
    p.ftAttempts = 3;
    p.fgMade = 1;
    p.fgAttempts = 16;
    p.steals = 47;
    p.assists = 155;
    return p;
}

std::vector<PlayerData> standardPlayers() {
    return {ordinaryPlayer(), noGamesPlayer(), bigCountsPlayer(), roundingPlayer()};
}

void MaintenanceEnv::openStandardFile() {
    writeDataFile(dataPath(), standardPlayers());
    comm.openOrCreate();
}

void MaintenanceEnv::openFile(const std::vector<std::uint8_t>& bytes) {
    writeFileBytes(dataPath(), bytes);
    comm.openOrCreate();
}

void MaintenanceEnv::openNewFile() {
    comm.openOrCreate();
}

std::string MaintenanceEnv::formRow(int row) const {
    std::string text = display.rowText(row);
    for (char& c : text) {
        // Compared as unsigned because char may be signed, and then 0xCD and 0xD9 would be
        // negative and match no case.
        switch (static_cast<std::uint8_t>(c)) {
            case 0x02:
                c = '[';
                break;
            case 0x03:
                c = ']';
                break;
            case 0xCD:
                c = '=';
                break;
            case 0x11:
                c = '<';
                break;
            case 0xD9:
                c = 'J';
                break;
            default:
                break;
        }
    }
    // On a blank row the search returns npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string textOf(const RecordBuffer& record, TextField field) {
    return std::string(recordText(record, field));
}

std::int16_t numberOf(const RecordBuffer& record, NumberField field) {
    return recordNumber(record, field);
}

}  // namespace bsk::test
