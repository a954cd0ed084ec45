#pragma once
// A test environment for the maintenance screens: the in-memory services with the player
// form, the ID entry screen, a data file of known players and key scripting.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/id_entry_screen.h"
#include "support/data_file_builder.h"
#include "support/test_env.h"

namespace bsk::test {

// Players 2 to 5 of the standard file.
// Spread out over the rules of the form: averages and ratios, negative and five-digit counts.
PlayerData ordinaryPlayer();
// Games 0, more made than attempted, no attempts.
PlayerData noGamesPlayer();
// Counts near the 16-bit limit: points and totals above 32767.
PlayerData bigCountsPlayer();
// Per-game values whose single-precision quotient lies just below a half.
PlayerData roundingPlayer();
std::vector<PlayerData> standardPlayers();

struct MaintenanceEnv : TestEnv {
    PlayerScreen form{screen, clock, comm};
    IdEntryScreen idEntry{screen, clock, comm};

    // Writes the standard file (NextRecord 6) and opens it.
    void openStandardFile();
    // Writes these bytes as the data file and opens it.
    void openFile(const std::vector<std::uint8_t>& bytes);
    // Opens in an empty directory: a new file is created.
    void openNewFile();
    std::vector<std::uint8_t> bytes() const { return fileBytes(dataPath()); }

    // A display row with markers as '[' and ']', byte 0xCD as '=' and the Enter symbol
    // (0x11 0xD9) as "<J", trailing blanks removed.
    std::string formRow(int row) const;

    // Key scripting.
    void type(std::string_view text) { display.pushText(text); }
    void enter() { display.pushCode(code::Enter); }
    void esc() { display.pushCode(code::Esc); }
    void tab(int count = 1) {
        for (int i = 0; i < count; ++i) display.pushCode(code::Tab);
    }
    void function(int number) {
        display.pushExtended(static_cast<std::uint8_t>(scan::F1 + number - 1));
    }
    // Five characters for the ID entry screen, then Enter.
    void id(std::string_view typed) {
        type(typed);
        enter();
    }
};

// The standard file opened, and its bytes as they were then.
struct StandardFileEnv : MaintenanceEnv {
    StandardFileEnv() {
        openStandardFile();
        before = bytes();
    }
    std::vector<std::uint8_t> before;
};

// The record of a file as a player, for comparing fields.
std::string textOf(const RecordBuffer& record, TextField field);
std::int16_t numberOf(const RecordBuffer& record, NumberField field);

}  // namespace bsk::test
