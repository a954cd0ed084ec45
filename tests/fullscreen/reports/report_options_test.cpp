/*
 * Feeds queued keys to ReportOptionsScreen on a memory display and checks the selections
 * REPORTOPTIONS returns, the screen it draws and the keys it refuses. Keys are pushed before the
 * call, because REPORTOPTIONS reads until Enter; when the queue runs dry it throws KeysExhausted,
 * which lets a test inspect the screen in mid-dialogue. One options object serves several calls in
 * a row, so the results also show that a call starts again from the defaults.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fullscreen/reports/report_options_screen.h"
#include "fullscreen/screen/keys.h"
#include "support/test_env.h"

namespace bsk::test {
namespace {

using Keys = std::function<void(MemoryDisplay&)>;

// Both fields are 20 cells wide, so a selection read from the screen carries trailing blanks up to
// that length: "Hawks" is expected with 15 of them.
std::string padded(std::string_view text) {
    return test::padded(text, 20);
}

// A clock one second later at every reading, to see when the screen reads it.
class SteppingClock : public Clock {
  public:
    // The counter is raised after its value is used: the first reading gives kTestMoment itself
    // (14:05:09), the second 14:05:10.
    DateTime now() const override {
        DateTime moment = kTestMoment;
        moment.second += readings_++;
        return moment;
    }
    int readings() const { return readings_; }

  private:
    mutable int readings_ = 0;
};

class ReportOptionsTest : public ::testing::Test {
  protected:
    // The 20 cells of a field as the display shows them.
    std::string fieldOnDisplay(int row) const { return env.display.rowText(row).substr(46, 20); }

    TestEnv env;
    ReportOptionsScreen options{env.screen, env.clock};
    ReportOptions chosen;
};

// The cases share one screen object with no reset between them: the case after the twenty typed
// characters expects ALL again, not the letters typed before it.
TEST_F(ReportOptionsTest, TypedFieldsBecomeTheSelections) {
    const auto key = [](std::uint8_t scanCode) {
        return [scanCode](MemoryDisplay& d) { d.pushExtended(scanCode); };
    };
    const auto text = [](std::string typed) {
        return [typed](MemoryDisplay& d) { d.pushText(typed); };
    };
    const Keys tab = [](MemoryDisplay& d) { d.pushCode(code::Tab); };
    const Keys blankField = key(scan::CtrlEnd);
    struct Case {
        std::string name;
        std::vector<Keys> keys;
        std::string team;
        std::string destination;
    };
    // The length of a result matters as much as its letters. A blank team gives the bare three
    // characters ALL and a blank destination the bare four of PRN:, while an untouched destination
    // comes back as the 20 cells of the field. The team counts as ALL when the field holds exactly
    // that from its first cell; " ALL", "all" and "ALLEN" are kept as typed. NUL typed over PRN:
    // leaves the colon in the fourth cell, hence "NUL:".
    const std::vector<Case> cases = {
        {"untouched", {}, "ALL", padded("PRN:")},
        {"team blanked", {blankField}, "ALL", padded("PRN:")},
        {"ALL typed alone", {blankField, text("ALL")}, "ALL", padded("PRN:")},
        {"ALL one cell right",
         {blankField, key(scan::Right), text("ALL")},
         padded(" ALL"),
         padded("PRN:")},
        {"all in lower case", {text("all")}, padded("all"), padded("PRN:")},
        {"ALLEN", {text("ALLEN")}, padded("ALLEN"), padded("PRN:")},
        {"a team", {text("Hawks")}, padded("Hawks"), padded("PRN:")},
        {"twenty characters",
         {text("ABCDEFGHIJKLMNOPQRST")},
         "ABCDEFGHIJKLMNOPQRST",
         padded("PRN:")},
        {"destination blanked", {tab, blankField}, "ALL", "PRN:"},
        {"a file", {tab, blankField, text("out.txt")}, "ALL", padded("out.txt")},
        {"NUL over PRN:", {tab, text("NUL")}, "ALL", padded("NUL:")},
        {"destination with a leading blank",
         {tab, blankField, key(scan::Right), text("PRN")},
         "ALL",
         padded(" PRN")},
    };
    for (const Case& c : cases) {
        for (const Keys& keys : c.keys) keys(env.display);
        env.display.pushCode(code::Enter);
        chosen = options.REPORTOPTIONS();
        EXPECT_EQ(chosen.TeamSelection.view(), c.team) << c.name;
        EXPECT_EQ(chosen.PrintDestination.view(), c.destination) << c.name;
        EXPECT_EQ(env.display.pendingKeys(), 0u) << c.name;
        EXPECT_EQ(env.display.bells(), 0) << c.name;
    }
}

TEST_F(ReportOptionsTest, ScreenLayout) {
    env.display.pushCode(code::Enter);
    options.REPORTOPTIONS();
    EXPECT_EQ(env.row(1), "03-07-24                     B A S K E T B A L L" +
                              std::string(21, ' ') + "14:05:09");
    EXPECT_EQ(env.row(2), std::string(28, ' ') + "Team Selection Screen");
    const std::string arrow(18, '=');
    EXPECT_EQ(env.display.rowText(10).substr(0, 45), "Select Desired Team.      " + arrow + ">");
    EXPECT_EQ(env.display.rowText(12).substr(0, 45), "Enter print destination.  " + arrow + ">");
    EXPECT_EQ(fieldOnDisplay(10), padded("ALL"));
    EXPECT_EQ(fieldOnDisplay(12), padded("PRN:"));
    EXPECT_EQ(env.row(24), "\x11\xD9=To continue, ESC=RETURN");
    EXPECT_EQ(env.display.attributeAt(24, 1), env.screen.attributeFor('R'));
    // The text is 26 characters long, so column 78 shows that the attribute covers the blank rest
    // of the line too.
    EXPECT_EQ(env.display.attributeAt(24, 78), env.screen.attributeFor('R'));
    EXPECT_EQ(env.screen.GETCURSOR(), (ScreenPosition{10, 47}));
}

TEST_F(ReportOptionsTest, RefusedKeysRestoreTheDefaults) {
    struct Case {
        std::string name;
        std::uint8_t scanCode;  // 0: ESC
    };
    const Case cases[] = {{"F1", scan::F1}, {"F10", scan::F10}, {"ESC", 0}};
    for (const Case& c : cases) {
        const int bells = env.display.bells();
        env.display.pushText("Hawks");
        env.display.pushCode(code::Tab);
        env.display.pushText("out.txt");
        if (c.scanCode == 0) {
            env.display.pushCode(code::Esc);
        } else {
            env.display.pushExtended(c.scanCode);
        }
        // The keys run out at the next pass's READKEY: the screen as that pass drew it.
        EXPECT_THROW(options.REPORTOPTIONS(), KeysExhausted) << c.name;
        EXPECT_EQ(env.display.bells(), bells + 1) << c.name;
        EXPECT_EQ(env.row(23), "Invalid key.  Please try again.") << c.name;
        EXPECT_EQ(fieldOnDisplay(10), padded("ALL")) << c.name;
        EXPECT_EQ(fieldOnDisplay(12), padded("PRN:")) << c.name;
        EXPECT_EQ(options.table().entry(9).text.view(), " ") << c.name;  // for that pass only

        // The next call starts afresh: the message is gone from row 23, and Enter returns the
        // defaults instead of Hawks and out.txt.
        env.display.pushCode(code::Enter);
        chosen = options.REPORTOPTIONS();
        EXPECT_EQ(chosen.TeamSelection.view(), "ALL") << c.name;
        EXPECT_EQ(chosen.PrintDestination.view(), padded("PRN:")) << c.name;
        EXPECT_EQ(env.row(23), "") << c.name;
    }
}

TEST(ReportOptionsClockTest, DateAndTimeAreReadOncePerCall) {
    MemoryDisplay display;
    Screen screen{display};
    SteppingClock clock;
    ReportOptionsScreen options{screen, clock};
    // Two refused keys make the screen be drawn three times within one call, and the clock is
    // still read once; the second call then shows the next second, 14:05:10.
    display.pushExtended(scan::F1);
    display.pushCode(code::Esc);
    display.pushCode(code::Enter);
    options.REPORTOPTIONS();
    EXPECT_EQ(clock.readings(), 1);
    EXPECT_EQ(display.rowText(1).substr(69, 10), "14:05:09  ");
    display.pushCode(code::Enter);
    options.REPORTOPTIONS();
    EXPECT_EQ(display.rowText(1).substr(69, 10), "14:05:10  ");
}

}  // namespace
}  // namespace bsk::test
