/*
 * Runs the Update and Display screens from the ID entry to the end of a key script and checks the
 * rows, beeps, cursor and data file they leave. The whole script is queued before run() is called.
 * A script that ends in Esc lets run() return with the screen cleared, while one that runs dry
 * raises KeysExhausted and leaves the last pass on the display to be examined. Both screens work
 * on the form and ID entry screen of the environment, and file checks compare with the bytes saved
 * at opening or with records built from scratch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fullscreen/maintenance/display_screen.h"
#include "fullscreen/maintenance/update_screen.h"
#include "maintenance_env.h"

namespace bsk::test {
namespace {

// The base opens the standard file and saves its bytes before these members are built. Both
// screens hold on to the same form and ID entry screen, so a test runs one of them per
// environment. The underscore in display_ keeps it apart from the base's display, which takes the
// keys.
struct ChoiceEnv : StandardFileEnv {
    UpdateScreen update{screen, comm, form, idEntry};
    DisplayScreen display_{screen, form, idEntry};

    // Runs a screen until the script's keys run out, leaving its last pass on the display.
    template <class Choice>
    void runToLastPass(Choice& choice) {
        // A screen that returns by itself fails here, so a script for this helper must not end
        // with the Esc that leaves the screen.
        EXPECT_THROW(choice.run(), KeysExhausted);
    }
    bool screenCleared() const {
        for (int number = 1; number <= kScreenRows; ++number) {
            if (!row(number).empty()) return false;
        }
        return true;
    }
};

std::string blanks(std::size_t count) {
    return std::string(count, ' ');
}

// Row 3 of the form: last name, first name and the ID as entry 10 shows it.
std::string nameRow(std::string_view last, std::string_view first, std::string_view id) {
    // Names may have at most 20 characters: the subtraction is unsigned, so a longer one would
    // wrap to a huge count and make std::string throw. Pass the ID without trailing blanks,
    // because formRow removes them from the row it is compared with.
    return "NAME Last[" + std::string(last) + blanks(20 - last.size()) + "] First[" +
           std::string(first) + blanks(20 - first.size()) + "]          ID  " + std::string(id);
}

// Scripts that leave a screen without writing anything.
struct LeavingScript {
    // The keys function queues the whole script, including the Esc that makes run() return. With
    // display set, the Display screen is run, otherwise Update.
    const char* name;
    bool display;
    std::function<void(ChoiceEnv&)> keys;
};

class LeavesWithoutWriting : public ::testing::TestWithParam<LeavingScript> {};

// A script that is too short ends in an uncaught KeysExhausted and fails; one that is too long
// shows up in pendingKeys. Comparing the complete file also covers the control record and the
// other players.
TEST_P(LeavesWithoutWriting, ClearsTheScreenAndKeepsTheFile) {
    ChoiceEnv env;
    GetParam().keys(env);
    if (GetParam().display) {
        env.display_.run();
    } else {
        env.update.run();
    }
    EXPECT_TRUE(env.screenCleared());
    EXPECT_EQ(env.display.pendingKeys(), 0u);
    EXPECT_EQ(env.bytes(), env.before);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LeavesWithoutWriting,
    ::testing::Values(LeavingScript{"UpdateEscOnIdScreen", false, [](ChoiceEnv& e) { e.esc(); }},
                      LeavingScript{"UpdateF2ThenEsc", false,
                                    [](ChoiceEnv& e) {
                                        e.id("2");
                                        // F2 goes back to the ID entry screen, so this Esc is
                                        // answered there and must leave Update altogether, not
                                        // return to player 2.
                                        e.function(2);
                                        e.esc();
                                    }},
                      LeavingScript{"UpdateOvertypeThenF10", false,
                                    [](ChoiceEnv& e) {
                                        e.id("2");
                                        // Overtyped text reaches the file through Enter alone; F10
                                        // moves to player 3 and drops it.
                                        e.type("Zed");
                                        e.function(10);
                                        e.esc();
                                    }},
                      LeavingScript{"UpdateOvertypeThenF2", false,
                                    [](ChoiceEnv& e) {
                                        e.id("2");
                                        e.type("Zed");
                                        e.function(2);
                                        e.id("3");
                                        e.esc();
                                    }},
                      LeavingScript{"DisplayEscOnIdScreen", true, [](ChoiceEnv& e) { e.esc(); }},
                      LeavingScript{"DisplayF3ThenEsc", true,
                                    [](ChoiceEnv& e) {
                                        e.id("2");
                                        e.function(3);
                                        e.esc();
                                    }},
                      LeavingScript{"DisplayTypedAndEnter", true,
                                    [](ChoiceEnv& e) {
                                        e.id("2");
                                        // Display starts with the cursor off the input areas, so a
                                        // Tab is needed before typing lands in the last name.
                                        // Enter then completes the display without storing "Zed".
                                        e.tab();
                                        e.type("Zed");
                                        e.enter();
                                        e.function(10);
                                        e.esc();
                                    }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Record 1 is the control record and 6 is NextRecord, so valid IDs run from 2 to 5. Each refusal
// beeps once and asks again, which gives the two bells.
TEST(UpdateScreen, RefusedIdsThenTheFormOfTheAcceptedOne) {
    ChoiceEnv env;
    env.id("1");
    env.id("6");  // NextRecord
    env.id("3");
    env.runToLastPass(env.update);
    EXPECT_EQ(env.display.bells(), 2);
    EXPECT_EQ(env.formRow(2), "                                UPDATE Screen");
    EXPECT_EQ(env.formRow(3), nameRow("Doe", "Jo", "3"));  // the ID as typed
    EXPECT_EQ(env.formRow(24), "<J=Update,F2=Update another,F10=Update Next,ESC=Return");
    EXPECT_EQ(env.display.cursor(), (CursorPosition{2, 10}));
}

TEST(UpdateScreen, EnterWritesTheFormAndShowsItRecomputed) {
    ChoiceEnv env;
    env.id("2");
    // The areas passed are first name, Team, Games, FTMade and FTAttempts; the sixth Tab arrives
    // at FGMade.
    env.tab(6);  // FGMade
    env.type("    6");
    env.enter();
    env.runToLastPass(env.update);

    // With 6 made, the average is 6 / 4 = 1.5, the points 6 * 2 = 12 and the ratio 6 / 10 = 0.600.
    // The total becomes 4 + 12 + 6 = 22, or 5.5 a game.
    EXPECT_EQ(env.formRow(8),
              "Field Goals     [    6]   [   10]          1.5          12       0.600");
    EXPECT_EQ(env.formRow(20), "Total Points        22                     5.5");
    EXPECT_EQ(env.formRow(23), "Update complete.");
    EXPECT_EQ(env.display.bells(), 0);

    // Only record 2 changed: its count, and its texts now as long as their areas.
    const std::vector<std::uint8_t> after = env.bytes();
    ASSERT_EQ(after.size(), env.before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Record 2 occupies the bytes from kRecordSize up to 2 * kRecordSize; it is skipped here
        // and compared as a whole below.
        if (i >= kRecordSize && i < 2 * kRecordSize) continue;
        ASSERT_EQ(after[i], env.before[i]) << "byte " << i;
    }
    const RecordBuffer record = readRecords(env.dataPath())[1];
    RecordBuffer expected = playerRecord(ordinaryPlayer());
    PlayerRecord fields(expected);
    fields.setNumber(NumberField::FGMade, 6);
    // Writing back takes each text as wide as its area, so the lengths grow to 20. Comments
    // becomes 11 + 67 = 78 characters, the width on the screen and not the 80 the field could
    // hold.
    fields.setText(TextField::LastName, "Smith" + blanks(15));
    fields.setText(TextField::FirstName, "Anne" + blanks(16));
    fields.setText(TextField::Team, "Hawks" + blanks(15));
    fields.setText(TextField::Comments, "Quick guard" + blanks(67));
    EXPECT_EQ(record, expected);
}

// A number area that is not a whole number from -32767 to 32767 keeps the player's stored
// count; the record is written with the rest of the form, and no message but the usual one.
TEST(UpdateScreen, NumberAreasThatAreNoWholeNumberKeepTheStoredCount) {
    // A blank area counts as a readable 0 and replaces the stored 4, while "4   5" or "40000" is
    // unreadable and leaves it. Both fields start at 4, so one expected value serves for both.
    const struct {
        const char* typed;  // over the five characters of Games (stored 4) and of FTMade (4)
        std::int16_t stored;
    } cases[] = {
        {"4   5", 4}, {"1 2  ", 4},  {"abc  ", 4}, {"40000", 4},
        {"32768", 4}, {"  -5 ", -5}, {"     ", 0}, {" 12  ", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        // Each case writes to the file, so each one needs a fresh environment with the stored
        // counts back at 4.
        ChoiceEnv env;
        env.id("2");
        env.type("Zed");
        env.tab(3);         // Games
        env.type(c.typed);  // on to FTMade
        env.type(c.typed);
        env.enter();
        env.runToLastPass(env.update);
        EXPECT_EQ(env.formRow(23), "Update complete.");
        EXPECT_EQ(env.display.bells(), 0);
        const RecordBuffer record = readRecords(env.dataPath())[1];
        EXPECT_EQ(numberOf(record, NumberField::Games), c.stored);
        EXPECT_EQ(numberOf(record, NumberField::FTMade), c.stored);
        // FTAttempts follows FTMade in the typing order; its unchanged 5 shows that nothing
        // spilled over into the next area.
        EXPECT_EQ(numberOf(record, NumberField::FTAttempts), 5);
        // Typing replaces characters in place: "Zed" over "Smith" leaves the "th" standing.
        EXPECT_EQ(textOf(record, TextField::LastName), "Zedth" + blanks(15));
    }
}

// The count kept is the one read for the form, also after a look at NextRecord (F10 from the
// last player) has read the control record since.
TEST(UpdateScreen, UnreadableCountAfterTheEndOfTheFileKeepsThePlayersCount) {
    ChoiceEnv env;
    env.id("5");
    // Player 5 is the last, so F10 runs into NextRecord 6 and the form stays on 5. The record
    // buffer has then been refilled from record 1, and a count taken from it would not be player
    // 5's 20.
    env.function(10);
    env.tab(3);  // Games, stored 20
    env.type("2 0  ");
    env.enter();
    env.runToLastPass(env.update);
    // Row 4 starts with "Team[", 20 characters, "]" and six blanks, so "Games" begins at offset
    // 32.
    EXPECT_EQ(env.formRow(4).substr(32), "Games[   20]");
    const RecordBuffer record = readRecords(env.dataPath())[4];
    EXPECT_EQ(numberOf(record, NumberField::Games), 20);
    EXPECT_EQ(numberOf(record, NumberField::Steals), 47);
    EXPECT_EQ(textOf(record, TextField::LastName), "Round" + blanks(15));
}

// F10 steps to the next ID in 5 columns until the last player.
struct NextScript {
    const char* name;
    bool display;
    const char* firstId;
    int presses;
    std::string shownName;
    std::string shownId;
    int bells;
    std::string message;
};

class NextPlayer : public ::testing::TestWithParam<NextScript> {};

// The first 31 characters of row 3 reach to the bracket that closes the last name, and the ID
// label starts at offset 69. The file must stay as it was, since stepping never writes.
TEST_P(NextPlayer, StepsToTheLastPlayer) {
    ChoiceEnv env;
    const NextScript& script = GetParam();
    env.id(script.firstId);
    for (int i = 0; i < script.presses; ++i) env.function(10);
    if (script.display) {
        env.runToLastPass(env.display_);
    } else {
        env.runToLastPass(env.update);
    }
    EXPECT_EQ(env.formRow(3).substr(0, 31),
              "NAME Last[" + script.shownName + blanks(20 - script.shownName.size()) + "]");
    EXPECT_EQ(env.formRow(3).substr(69), "ID  " + script.shownId);
    EXPECT_EQ(env.formRow(23), script.message);
    EXPECT_EQ(env.display.bells(), script.bells);
    EXPECT_EQ(env.bytes(), env.before);
}

// The last player is 5. From "4", the first F10 shows "    5" and the second finds the end, beeps
// and stays there. From "5", the first press already fails, so the ID is still the typed "5" and
// not the five-column form.
INSTANTIATE_TEST_SUITE_P(
    Scripts, NextPlayer,
    ::testing::Values(
        NextScript{"UpdateOneStep", false, "4", 1, "Round", "    5", 0, ""},
        NextScript{"UpdatePastTheLast", false, "4", 2, "Round", "    5", 1, "End of file reached."},
        NextScript{"UpdateFromTheLast", false, "5", 1, "Round", "5", 1, "End of file reached."},
        NextScript{"DisplayThreeSteps", true, "2", 3, "Round", "    5", 0, ""},
        NextScript{"DisplayPastTheLast", true, "2", 4, "Round", "    5", 1, "End of file reached."},
        NextScript{"DisplayOneStep", true, " 2", 1, "Doe", "    3", 0, ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Enter has to store a length the field can hold: the damaged 200 comes back as 20 with the same
// 20 letters. A length copied through unchanged would keep the record damaged.
TEST(UpdateScreen, DamagedTextIsWrittenBackWithinItsField) {
    MaintenanceEnv env;
    std::vector<RecordBuffer> records = {controlRecord(3), playerRecord(ordinaryPlayer())};
    records[1][44] = 200;  // Team length above its capacity
    for (std::size_t i = 0; i < 20; ++i) records[1][45 + i] = static_cast<std::uint8_t>('A' + i);
    writeRecords(env.dataPath(), records);
    env.comm.openOrCreate();
    UpdateScreen update{env.screen, env.comm, env.form, env.idEntry};
    env.id("2");
    env.enter();
    // Enter shows the form again after writing, so this Esc is needed for run() to return
    // normally.
    env.esc();
    update.run();
    const std::vector<RecordBuffer> after = readRecords(env.dataPath());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1][44], 20);
    EXPECT_EQ(textOf(after[1], TextField::Team), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(after[0], records[0]);
}

TEST(DisplayScreen, EnterShowsCompleteAndNothingElse) {
    ChoiceEnv env;
    env.id("3");
    env.enter();
    env.runToLastPass(env.display_);
    EXPECT_EQ(env.formRow(2), "                                DISPLAY Screen");
    EXPECT_EQ(env.formRow(3), nameRow("Doe", "Jo", "3"));
    EXPECT_EQ(env.formRow(23), "Display complete.");
    EXPECT_EQ(env.formRow(24), "F3=Display another,F10=Display Next,ESC=Return");
    // Counted from 0, this is row 24, column 79: the cursor waits at the end of the prompt line
    // instead of in an input area.
    EXPECT_EQ(env.display.cursor(), (CursorPosition{23, 78}));
    EXPECT_EQ(env.display.bells(), 0);
}

// A refused key: its message and a beep, and text typed over the form is gone from it (so that
// Update's Enter then writes the player as stored).
TEST(ChoosingAPlayer, ARefusedKeyDropsOvertypedText) {
    struct Case {
        const char* name;
        bool display;
        int functionKey;
        bool enterAfter;
        const char* message;
    };
    const Case cases[] = {
        {"update F5, Enter", false, 5, true, "Update complete."},
        {"update F1", false, 1, false, "Invalid key.  Please try again."},
        {"display F4", true, 4, false, "Invalid key.  Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoiceEnv env;
        env.id("2");
        if (c.display) env.tab();  // from the prompt line on to the last-name area
        env.type("Zed");
        env.function(c.functionKey);
        if (c.enterAfter) env.enter();
        if (c.display) {
            env.runToLastPass(env.display_);
        } else {
            env.runToLastPass(env.update);
        }
        EXPECT_EQ(env.display.bells(), 1);
        EXPECT_EQ(env.formRow(3), nameRow("Smith", "Anne", "2"));
        EXPECT_EQ(env.formRow(23), c.message);
        if (c.enterAfter) {
            // The text is padded to its area by Enter, so the file changes here even though the
            // name itself does not.
            EXPECT_EQ(textOf(readRecords(env.dataPath())[1], TextField::LastName),
                      "Smith" + blanks(15));
        } else {
            EXPECT_EQ(env.bytes(), env.before);
        }
    }
}

// Update's F2 and Display's F3 ask for another ID and show that player.
TEST(ChoosingAPlayer, TheOtherIdKeyTurnsToAnotherPlayer) {
    struct Case {
        bool display;
        int functionKey;
        const char* id;
        std::string nameLine;
        int row;
        std::string rowText;
    };
    // The rows are picked because player 2 shows something else there, 18 points and 0 steals, so
    // a form still on the old player would fail. "  4" also shows that the typed blanks are kept.
    const Case cases[] = {
        {false, 2, "  4", nameRow("Big", "", "  4"), 20,
         "Total Points     162767                162767.0"},
        {true, 3, "5", nameRow("Round", "", "5"), 14,
         "Steals          [   47]                    2.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? "display" : "update");
        ChoiceEnv env;
        env.id("2");
        env.function(c.functionKey);
        env.id(c.id);
        if (c.display) {
            env.runToLastPass(env.display_);
        } else {
            env.runToLastPass(env.update);
        }
        EXPECT_EQ(env.formRow(3), c.nameLine);
        EXPECT_EQ(env.formRow(c.row), c.rowText);
    }
}

// NextRecord counts a player that the file does not hold.
TEST(ChoosingAPlayer, RecordMissingFromTheFileEndsOnFileError) {
    for (const bool display : {false, true}) {
        MaintenanceEnv env;
        std::vector<std::uint8_t> bytes;
        for (const RecordBuffer& record : {controlRecord(4), playerRecord(ordinaryPlayer())})
            bytes.insert(bytes.end(), record.begin(), record.end());
        env.openFile(bytes);
        UpdateScreen update{env.screen, env.comm, env.form, env.idEntry};
        DisplayScreen show{env.screen, env.form, env.idEntry};
        env.id("2");
        env.type("Zed");
        env.function(10);
        // This Esc is a fallback: if the error were missed, the screen would return and reach
        // ADD_FAILURE rather than stop on KeysExhausted.
        env.esc();
        try {
            display ? show.run() : update.run();
            // ADD_FAILURE lets the loop go on to the file check and the second screen, where FAIL
            // would leave the whole test.
            ADD_FAILURE() << "the screen returned";
        } catch (const FileErrorExit& exit) {
            EXPECT_EQ(exit.status, file_status::IllegalBlock);
            EXPECT_EQ(exit.step, "BSKTMAPR");
        }
        EXPECT_EQ(env.bytes(), bytes) << (display ? "display" : "update");
    }
}

}  // namespace
}  // namespace bsk::test
