/*
 * Runs the whole application on an in-memory display, a fixed clock and a temporary directory,
 * from opening the data file through the menu to the end. The scripted keys decide how a run ends:
 * ESC at the menu returns normally with the file closed, running out of keys throws KeysExhausted
 * and leaves the last screen to be read, and a data file that cannot be opened throws
 * FileErrorExit before the menu takes a key. A table test then checks how the rows of such an
 * error screen become plain text.
 */
#include "fullscreen/shell/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/clock.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/screen/memory_display.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/file_error_text.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    MemoryDisplay display;
    FixedClock clock{{2026, 3, 14, 9, 26, 53}};
};

TEST_F(ApplicationTest, FirstRunCreatesTheDataFileAndEscEnds) {
    Application application(display, clock, dir.path());
    display.pushCode(code::Esc);
    application.run();
    EXPECT_EQ(std::filesystem::file_size(dir / "BSKTBALL.DAT"), 176u);
    EXPECT_FALSE(application.comm().file().isOpen());
    // Row 14 carries the record count while the menu is up, so a blank row shows that the screen
    // was cleared on the way out.
    EXPECT_EQ(display.rowText(14), std::string(80, ' '));
}

TEST_F(ApplicationTest, ShowsTheMenuOfTheDataFileInItsDirectory) {
    Application application(display, clock, dir.path());
    // No key is queued, so the run stops at the menu's first wait. The menu stays on the display
    // and the file stays open, since only ESC closes it.
    EXPECT_THROW(application.run(), KeysExhausted);
    EXPECT_EQ(display.rowText(14).substr(0, 50),
              "Number of records currently on file is ====>     0");
    EXPECT_TRUE(application.comm().file().isOpen());
}

TEST_F(ApplicationTest, FunctionKeysLeadToTheirScreensAndEscComesBack) {
    for (std::uint8_t number = 1; number <= 4; ++number) {
        SCOPED_TRACE("F" + std::to_string(number));
        // Display and application are new for each key, but the directory is shared: F1 starts on
        // a missing data file and the later keys on the one it created.
        MemoryDisplay terminal;
        Application application(terminal, clock, dir.path());
        terminal.pushExtended(static_cast<std::uint8_t>(scan::F1 + number - 1));
        // The first ESC leaves that screen, the second ends the program.
        terminal.pushCode(code::Esc);
        terminal.pushCode(code::Esc);
        application.run();
        // Both ESC keys must be used. One left over would mean that the function key had not
        // opened a screen.
        EXPECT_EQ(terminal.pendingKeys(), 0u);
        EXPECT_EQ(terminal.bells(), 0);
        EXPECT_FALSE(application.comm().file().isOpen());
    }
}

TEST_F(ApplicationTest, AnUnopenableDataFileEndsOnTheFileErrorScreen) {
    // A directory in the data file's place makes the open fail whatever rights the user running
    // the test has.
    std::filesystem::create_directory(dir / "BSKTBALL.DAT");
    Application application(display, clock, dir.path());
    display.pushCode(code::Esc);
    try {
        application.run();
        FAIL() << "the run should end on the FILE ERROR screen";
    } catch (const FileErrorExit& error) {
        // The exact status is left open; the test only asks that it is an error and that its own
        // message appears in the text.
        EXPECT_NE(error.status, 0);
        EXPECT_EQ(error.step, "GETMAX");
        const std::string text = fileErrorText(error.screenText);
        EXPECT_NE(text.find("FILE ERROR"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(fileErrorMessage(error.status))), std::string::npos)
            << text;
        EXPECT_NE(text.find("IN: GETMAX"), std::string::npos) << text;
    }
    // The menu never ran: the key is still waiting.
    EXPECT_EQ(display.pendingKeys(), 1u);
}

TEST(FileErrorText, PrintableRowsWithoutTrailingBlankRows) {
    // Unprintable bytes turn into blanks one for one, and trailing blanks are cut after that, so
    // "IN: X" followed by a marker ends at the X. Blank rows are dropped only at the end: the one
    // between "a" and " b" stays, and so does a first row made of markers alone.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::string text;
    } cases[] = {
        {"trailing blanks and blank rows go", {"a  ", "", " b", "   ", ""}, "a\n\n b\n"},
        {"field markers become blanks", {"\x02 \x03", "IN: X\x03"}, "\nIN: X\n"},
        {"high and control bytes become blanks", {"x\xCD\x1B[2Jy"}, "x  [2Jy\n"},
        {"nothing at all", {"", "  "}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileErrorText(c.rows), c.text) << c.name;
    }
}

}  // namespace
}  // namespace bsk
