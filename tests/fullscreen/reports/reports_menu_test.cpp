/*
 * Runs the reports menu on a memory display with the fixture itself as the report runner, so that
 * a choice is logged in ran instead of printing a real report. A test queues keys and calls
 * REPORTSMENU, which returns on ESC; without an ESC the empty queue throws KeysExhausted and
 * leaves the menu as last drawn. A test that needs a report to do something sets body, which runs
 * inside runReport: this is how failing output and a clock change during a report are brought
 * about.
 */
#include "fullscreen/reports/reports_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fullscreen/screen/keys.h"
#include "support/statistics_report_fixture.h"
#include "support/test_env.h"

namespace bsk::test {
namespace {

constexpr std::string_view kInvalidKey = "Invalid key.  Please try again.";

// The menu with four reports that only note that they ran; one of them may be given a body.
class ReportsMenuTest : public ::testing::Test, public ReportRunner {
  protected:
    // This body runs after the members are initialised, so printer is given env.comm.file() before
    // openOrCreate has been called.
    ReportsMenuTest() : inDirectory_(env.dir.path()) { env.comm.openOrCreate(); }

    void runReport(ReportKind kind) override {
        // Indexed by the value of ReportKind, so the order has to follow the enumerators.
        static constexpr const char* kNames[] = {"offensive", "defensive", "personal", "ids"};
        ran.push_back(kNames[static_cast<int>(kind)]);
        if (body) body();
    }

    TestEnv env;
    ReportPrinter printer{env.screen, env.clock, env.comm.file()};
    std::vector<std::string> ran;
    std::function<void()> body;
    ReportsMenu menu{env.screen, env.clock, *this};

  private:
    // Relative names such as REPORT.TXT and BSKTBALL.DAT resolve in the test's own directory.
    // Declared last, it is destroyed before env.
    CurrentDirectory inDirectory_;
};

TEST_F(ReportsMenuTest, FunctionKeysRunTheirReports) {
    const std::pair<std::uint8_t, std::string> cases[] = {{scan::F1, "offensive"},
                                                          {scan::F1 + 1, "defensive"},
                                                          {scan::F1 + 2, "personal"},
                                                          {scan::F1 + 3, "ids"}};
    for (const auto& [scanCode, report] : cases) {
        ran.clear();
        // Pushed twice to show that the menu comes back after a report and takes the same key
        // again.
        env.display.pushExtended(scanCode);
        env.display.pushExtended(scanCode);
        env.display.pushCode(code::Esc);
        menu.REPORTSMENU();
        EXPECT_EQ(ran, (std::vector<std::string>{report, report}));
        EXPECT_EQ(env.display.bells(), 0);
        EXPECT_EQ(env.row(22), "");
    }
}

TEST_F(ReportsMenuTest, MenuLayout) {
    env.display.pushCode(code::Esc);
    menu.REPORTSMENU();
    EXPECT_EQ(ran, std::vector<std::string>{});
    const std::pair<int, std::string> rows[] = {
        {1, "03-07-24                     B A S K E T B A L L" + std::string(21, ' ') + "14:05:09"},
        {2, std::string(33, ' ') + "REPORTS Menu"},
        {5, "         F1  - Print Offensive Statistics"},
        {6, "         F2  - Print Defensive Statistics"},
        {7, "         F3  - Print Personal Statistics"},
        {8, "         F4  - Print LIST of IDs on file"},
        {9, "         ESC - RETURN to MAIN MENU"},
        {12, "Press the key associated with the desired function."},
        {14, std::string(16, ' ') + "Ready your printer before making your choice."},
        {22, ""},
    };
    for (const auto& [row, text] : rows) EXPECT_EQ(env.row(row), text) << row;
    EXPECT_EQ(env.screen.GETCURSOR(), (ScreenPosition{23, 2}));
}

TEST_F(ReportsMenuTest, OtherCommandKeysAreRefused) {
    struct Case {
        std::string name;
        std::uint8_t code;
        std::uint8_t scanCode;
    };
    const Case cases[] = {
        {"F5", code::Extended, scan::F1 + 4},
        {"F10", code::Extended, scan::F10},
        {"Enter", code::Enter, 0},
    };
    for (const Case& c : cases) {
        const int bells = env.display.bells();
        env.display.pushCode(c.code);
        // A function key takes two codes, the Extended prefix and its scan code; Enter is one
        // code, and its scanCode is not used.
        if (c.code == code::Extended) env.display.pushCode(c.scanCode);
        EXPECT_THROW(menu.REPORTSMENU(), KeysExhausted) << c.name;
        EXPECT_EQ(env.display.bells(), bells + 1) << c.name;
        EXPECT_EQ(env.row(22), kInvalidKey) << c.name;
        EXPECT_EQ(env.display.attributeAt(22, 1), env.screen.attributeFor('A')) << c.name;
        // The pass after shows the line blank again.
        env.display.pushExtended(scan::F1);
        EXPECT_THROW(menu.REPORTSMENU(), KeysExhausted) << c.name;
        EXPECT_EQ(env.row(22), "") << c.name;
    }
    // One F1 for each of the three cases; the refused keys ran nothing.
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(ReportsMenuTest, FailingOutputBringsBackTheMenuWithItsMessage) {
    struct Case {
        std::string destination;
        std::string message;
    };
    // The three fail at different points: nodir does not exist, so opening fails; /dev/full opens
    // on Linux but refuses writes for lack of space; BSKTBALL.DAT is turned down for being the
    // data file, whose bytes are compared at the end.
    const Case cases[] = {
        {"nodir/report.txt",
         "Cannot open report destination nodir/report.txt: No such file or directory."},
        {"/dev/full", "Cannot write report destination /dev/full: No space left on device."},
        {"BSKTBALL.DAT", "Report destination BSKTBALL.DAT is the data file; refused."},
    };
    const std::vector<std::uint8_t> data = fileBytes(env.dataPath());
    body = [this] {
        printer.STARTPRINT();
        printer.ENDPRINT();
    };
    for (const Case& c : cases) {
        const int bells = env.display.bells();
        printer.PrintDestination = c.destination;
        env.display.pushExtended(scan::F1 + 1);
        // The failure does not leave REPORTSMENU; what does is KeysExhausted, from the next pass,
        // after the message was drawn.
        EXPECT_THROW(menu.REPORTSMENU(), KeysExhausted) << c.destination;
        EXPECT_EQ(env.row(22), c.message);
        EXPECT_EQ(env.display.bells(), bells + 1) << c.destination;
        EXPECT_FALSE(printer.out().isOpen()) << c.destination;
        EXPECT_EQ(menu.table().entry(12).text.view(), " ");
    }
    EXPECT_EQ(fileBytes(env.dataPath()), data);
    // The next report prints as usual.
    printer.PrintDestination = "REPORT.TXT";
    env.display.pushExtended(scan::F1 + 2);
    env.display.pushCode(code::Esc);
    menu.REPORTSMENU();
    // runReport logs the name before it calls body, so the three failed reports count too.
    EXPECT_EQ(ran.size(), 4u);
    EXPECT_EQ(fileBytes(env.dir / "REPORT.TXT").back(), 0x0C);
    EXPECT_EQ(env.row(22), "");
}

TEST_F(ReportsMenuTest, MenuShowsTheTimeOfItsLastRedraw) {
    // The clock moves on while the report runs, so 15:30:00 can only come from a reading made
    // after that.
    body = [this] { env.clock.set({2024, 3, 7, 15, 30, 0}); };
    env.display.pushExtended(scan::F1 + 3);
    EXPECT_THROW(menu.REPORTSMENU(), KeysExhausted);
    EXPECT_EQ(env.display.rowText(1).substr(69, 10), "15:30:00  ");
}

}  // namespace
}  // namespace bsk::test
