// The built program in a real terminal: start-up, the main menu, keys through the terminal,
// the end of the run and its exit statuses.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fullscreen/shell/main_menu.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

// Runs the program in tmux sessions and judges it from outside, by the text, colours and cursor of
// the pane, the exit status and the data file in its working directory. A test waits for a known
// screen before it sends a key or signal, then waits again for the result, because the terminal
// answers in its own time. Checks with a zero wait come after such a wait, when the screen has
// settled. Text positions are a row and a column counted from 1, while cursor cells give the
// column first and count from 0.
struct PlacedText {
    int row;
    int column;
    std::string text;
};

// The menu as the terminal shows it (capture-pane drops trailing blanks, so texts are given
// without theirs).
std::vector<PlacedText> menuTexts() {
    // The date and time are fixed literals, so the comparison holds only when the program runs
    // with its clock held at that moment. The texts must match exactly, down to the double quote
    // in person"s and the five blanks before the 0.
    return {
        {1, 1, "03-14-26"},
        {1, 30, "B A S K E T B A L L"},
        {1, 70, "09:26:53"},
        {2, 34, "MENU Screen"},
        {5, 10, "F1  - ADD a person to the file"},
        {6, 10, "F2  - UPDATE a person\"s statistics"},
        {7, 10, "F3  - DISPLAY a person\"s statistics"},
        {8, 10, "F4  - REPORTS menu"},
        {9, 10, "ESC - RETURN to DOS"},
        {12, 1, "Press the key associated with the desired function"},
        {14, 1, "Number of records currently on file is ====>     0"},
        {23, 20, std::string(MainMenu::kCreditLine1)},
        {24, 20, std::string(MainMenu::kCreditLine2)},
    };
}

constexpr const char* kInvalidKey = "Invalid key.  Please try again.";

// Rows count from 1, so row 1 reads index 0, and row must be at least 1. A row past the end of the
// capture reads as an empty string, which lets the wait conditions run on a short capture.
std::string rowAt(const std::vector<std::string>& rows, int row) {
    return static_cast<std::size_t>(row) <= rows.size() ? rows[static_cast<std::size_t>(row - 1)]
                                                        : std::string();
}

class MainMenuEndToEnd : public ::testing::Test {
  protected:
    // Waits for the menu with an empty message line.
    bool menuShown(const TmuxSession& session) const {
        // Both conditions must hold in the same capture. A menu that still carries the invalid-key
        // message does not count, so this wait also proves that the message has gone.
        return session.waitFor([](const std::vector<std::string>& rows) {
            return textFrom(rowAt(rows, 2), 34, 11) == "MENU Screen" && rowAt(rows, 22).empty();
        });
    }
    bool messageShown(const TmuxSession& session) const {
        return session.waitForTextAt(22, 1, kInvalidKey);
    }
    // Leaves the message behind: the Add screen and back redraws the menu without it.
    void clearMessage(TmuxSession& session) const {
        session.sendKeys({"F1"});
        // The title must be seen to go before Escape is sent. An Escape that reached the main menu
        // instead would end the program.
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return textFrom(rowAt(rows, 2), 34, 11) != "MENU Screen";
        })) << session.screen();
        session.sendKeys({"Escape"});
        ASSERT_TRUE(menuShown(session)) << session.screen();
    }

    // Google Test builds a new fixture object for each test, so a data file made in one test is
    // not there for the next. Tests that start the program once per case make their own directory
    // inside the loop.
    test::TempDir dir;
};

TEST_F(MainMenuEndToEnd, StartsInAnEmptyDirectoryWithANewDataFileAndTheWholeMenu) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(session.waitForTextAt(14, 1, "Number of records")) << session.screen();

    const std::filesystem::path data = dir / "BSKTBALL.DAT";
    ASSERT_TRUE(std::filesystem::exists(data));
    EXPECT_EQ(std::filesystem::file_size(data), 176u);

    const std::vector<std::string> rows = session.lines();
    ASSERT_EQ(rows.size(), 25u) << session.screen();
    for (const PlacedText& placed : menuTexts()) {
        EXPECT_EQ(textFrom(rowAt(rows, placed.row), placed.column, placed.text.size()), placed.text)
            << "row " << placed.row << "\n"
            << session.screen();
    }
    // Column 1, row 22 counted from 0 is the second column of screen row 23, just below the
    // message line.
    EXPECT_EQ(session.cursor(), (CursorCell{1, 22}));
}

TEST_F(MainMenuEndToEnd, ColoursAndMonochromeReachTheTerminal) {
    const struct {
        const char* name;
        std::vector<std::string> environment;
        // The pieces include their escape codes: 97 is bright white text, 30 with 47 is black on
        // white, 1 is bold and 7 is reverse video. They are sought anywhere in the pane, so this
        // checks attributes and not positions.
        std::vector<std::string> expected;  // attributed pieces of the pane
    } cases[] = {
        {"colour",
         {},
         {"\x1b[97mB A S K E T B A L L", "\x1b[30m\x1b[47m    0",
          "\x1b[30m\x1b[47mSeason statistics"}},
        {"monochrome", {"NO_COLOR=1"}, {"\x1b[1mB A S K E T B A L L", "\x1b[7m    0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the session and so destroyed after it: the directory outlives the
        // session that uses it.
        test::TempDir start;
        TmuxSession session(start.path(), {}, c.environment);
        ASSERT_TRUE(menuShown(session)) << session.screen();
        const std::string attributed = session.screenWithAttributes();
        for (const std::string& piece : c.expected) {
            EXPECT_NE(attributed.find(piece), std::string::npos) << attributed;
        }
    }
}

TEST_F(MainMenuEndToEnd, RefusedKeysReachTheProgramAndShowTheMessageForOnePass) {
    // F5-F10 by name, Enter, and the Alt-digit stand-ins for F5 and F10.
    const std::vector<std::string> refused = {"F5",  "F6",    "F7",  "F8", "F9",
                                              "F10", "Enter", "M-5", "M-0"};
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuShown(session)) << session.screen();
    for (const std::string& key : refused) {
        SCOPED_TRACE(key);
        session.sendKeys({key});
        ASSERT_TRUE(messageShown(session)) << session.screen();
        // Without this the message left by one key would satisfy the wait for the next, and a key
        // that never reached the program would go unnoticed.
        clearMessage(session);
    }
    // A zero wait asks only whether the program has ended by now; no value means that it has not.
    EXPECT_FALSE(session.waitForExit(0ms).has_value());
}

TEST_F(MainMenuEndToEnd, FunctionKeysOneToFourLeaveTheMenu) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuShown(session)) << session.screen();
    for (const char* key : {"F1", "F2", "F3", "F4", "M-1", "M-4"}) {
        SCOPED_TRACE(key);
        session.sendKeys({key});
        // Any other title is enough here; which screen a key opens is not checked. Waiting for the
        // change also keeps the Escape below from reaching the main menu.
        ASSERT_TRUE(session.waitFor([](const std::vector<std::string>& rows) {
            return textFrom(rowAt(rows, 2), 34, 11) != "MENU Screen";
        })) << session.screen();
        session.sendKeys({"Escape"});
        ASSERT_TRUE(menuShown(session)) << session.screen();
    }
}

TEST_F(MainMenuEndToEnd, ShiftTabOnTheMenuFindsNoFieldAndGoesHome) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuShown(session)) << session.screen();
    // The starting cell is checked first, so that finding the cursor at 0,0 afterwards proves that
    // it moved.
    ASSERT_EQ(session.cursor(), (CursorCell{1, 22}));
    session.sendKeys({"BTab"});
    EXPECT_TRUE(session.waitForCursor({0, 0})) << session.screen();
    EXPECT_EQ(textFrom(rowAt(session.lines(), 1), 1, 8), "03-14-26");
}

TEST_F(MainMenuEndToEnd, CtrlEndIsAKeyNotTypedCharacters) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuShown(session)) << session.screen();
    session.sendKeys({"C-End"});
    // A key the program answers after it shows that Ctrl-End was read whole before it.
    session.sendKeys({"F5"});
    ASSERT_TRUE(messageShown(session)) << session.screen();
    const std::vector<std::string> rows = session.lines();
    // The first credit line starts at column 20, so the 19 columns before it must stay blank; the
    // cursor rests among them, and stray characters would show there.
    EXPECT_EQ(textFrom(rowAt(rows, 23), 1, 19), std::string(19, ' ')) << session.screen();
    for (const std::string& row : rows) {
        // In the usual xterm sequences Ctrl-End finishes in 5F and F5 in 5~. Either tail on the
        // screen would mean that a sequence was split and its rest taken as typed text.
        EXPECT_EQ(row.find("5F"), std::string::npos) << session.screen();
        EXPECT_EQ(row.find("5~"), std::string::npos) << session.screen();
    }
    EXPECT_FALSE(session.waitForExit(0ms).has_value());
}

TEST_F(MainMenuEndToEnd, EscEndsWithStatusZeroAndTheTerminalRestored) {
    TmuxSession session(dir.path());
    ASSERT_TRUE(menuShown(session)) << session.screen();
    session.sendKeys({"Escape"});
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.screen();
    EXPECT_EQ(*status, 0);
    // Back on the normal screen: the line printed after the program is there and the menu
    // is gone.
    ASSERT_TRUE(session.waitForText("EXIT:0")) << session.screen();
    // EXIT:0 has already been seen, so the screen is final and one look is enough.
    EXPECT_FALSE(session.waitForText("MENU Screen", 0ms)) << session.screen();
    EXPECT_EQ(std::filesystem::file_size(dir / "BSKTBALL.DAT"), 176u);
}

TEST_F(MainMenuEndToEnd, TerminationSignalsRestoreTheTerminal) {
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        test::TempDir start;
        TmuxSession session(start.path());
        ASSERT_TRUE(menuShown(session)) << session.screen();
        const std::optional<int> pid = session.programPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(kill(*pid, signalNumber), 0);
        const std::optional<int> status = session.waitForExit();
        ASSERT_TRUE(status.has_value()) << session.screen();
        // The status follows the shell convention of 128 plus the signal number: SIGTERM is 15 and
        // gives 143, SIGHUP 129 and SIGINT 130.
        EXPECT_EQ(*status, 128 + signalNumber);
        EXPECT_TRUE(session.waitForText("EXIT:" + std::to_string(128 + signalNumber)));
        EXPECT_FALSE(session.waitForText("MENU Screen", 0ms)) << session.screen();
    }
}

TEST_F(MainMenuEndToEnd, AnUnusableDataFileEndsOnTheFileErrorTextWithStatusOne) {
    // A directory under the data file's name cannot be opened for writing, even by root, so the
    // failure does not depend on who runs the test.
    std::filesystem::create_directory(dir / "BSKTBALL.DAT");
    TmuxSession session(dir.path());
    const std::optional<int> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.screen();
    EXPECT_EQ(*status, 1);
    ASSERT_TRUE(session.waitForText("EXIT:1")) << session.screen();
    // The FILE ERROR screen stays readable on the restored terminal.
    for (const char* text :
         {"B A S K E T B A L L", "FILE ERROR", "File Not Open", "IN: GETMAX", "03-14-26"}) {
        EXPECT_TRUE(session.waitForText(text, 0ms)) << text << "\n" << session.screen();
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "BSKTBALL.DAT"));
}

TEST_F(MainMenuEndToEnd, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
    // Sizes are columns, then rows. 70 by 20 is too small both ways, and the resize below gives
    // exactly the 80 by 25 that the notice names.
    TmuxSession session(dir.path(), {70, 20});
    ASSERT_TRUE(session.waitForText("80 x 25")) << session.screen();
    EXPECT_FALSE(session.waitForText("MENU Screen", 0ms)) << session.screen();
    session.resize({80, 25});
    ASSERT_TRUE(menuShown(session)) << session.screen();
    EXPECT_TRUE(session.waitForTextAt(14, 1, "Number of records currently on file is ====>     0"))
        << session.screen();
    // Keys typed meanwhile were kept; the program still answers.
    session.sendKeys({"F6"});
    // F6 is a refused key, so its message shows that input is still read after the resize.
    EXPECT_TRUE(messageShown(session)) << session.screen();
}

TEST_F(MainMenuEndToEnd, ASecondCopyOnTheSameDataFileGetsFileAlreadyOpen) {
    TmuxSession first(dir.path());
    ASSERT_TRUE(menuShown(first)) << first.screen();
    // Read only once the first menu is up, when the data file has been created, so that a later
    // difference can come only from what follows.
    const std::string bytesBefore = test::fileText(dir / "BSKTBALL.DAT");

    TmuxSession second(dir.path());
    const std::optional<int> status = second.waitForExit();
    ASSERT_TRUE(status.has_value()) << second.screen();
    EXPECT_EQ(*status, 1);
    EXPECT_TRUE(second.waitForText("File Already Open")) << second.screen();
    EXPECT_TRUE(second.waitForText("IN: GETMAX", 0ms)) << second.screen();

    // The first copy goes on, and the file is as it was.
    first.sendKeys({"F5"});
    EXPECT_TRUE(messageShown(first)) << first.screen();
    EXPECT_EQ(test::fileText(dir / "BSKTBALL.DAT"), bytesBefore);
}

}  // namespace
}  // namespace bsk::e2e
