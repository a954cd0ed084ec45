/*
 * Runs a report printer into a real file and compares the bytes on disk with pages built by hand.
 * The fixture points the printer at OUT.TXT in a temporary current directory. A run goes
 * STARTPRINT, then lines written through out() and counted with countLines, then ENDPRINT, and the
 * file is read back after that. Other tests skip the page logic and open the printer's ReportFile
 * directly, filling a PieceCursor between piecesStart and piecesEnd to check field widths. Page
 * number, line count and the open file belong to the printer, so several tests run it twice to
 * show that a run starts afresh.
 */
#include "core/reports/report_output.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "fullscreen/reports/report_printer.h"
#include "support/statistics_report_fixture.h"
#include "support/test_env.h"

namespace bsk::test {
namespace {

// A relative name, so it reaches the test's directory only while that is the current directory;
// printed() finds the same file through env.dir.
constexpr std::string_view kOut = "OUT.TXT";

// Line 1 of a header without the page number, for the test clock's date.
const std::string kLine1 =
    "03-07-24                 C O U R T T A L L Y : Basketball            Page ";
const std::string kLines2To6 =
    "          Season statistics for basketball players \r\n"
    "\r\n"
    "Title\r\n"
    " \r\n"
    "Columns\r\n";

std::string header(const std::string& pageText) {
    return kLine1 + pageText + "\r\n" + kLines2To6;
}

// A printer writing to OUT.TXT in the test's directory, which is the current directory.
class ReportOutputTest : public ::testing::Test {
  protected:
    // The title and column line set here are the "Title" and "Columns" of kLines2To6, so a change
    // to one needs the other.
    ReportOutputTest() : inDirectory_(env.dir.path()) {
        env.comm.openOrCreate();
        printer.PrintDestination = kOut;
        printer.TitleLine = "Title";
        printer.ColumnLine = "Columns";
    }

    // Reads what has reached the disk, so call it after ENDPRINT, close or abandon; text still
    // buffered in an open run would be missing.
    std::string printed() const {
        const std::vector<std::uint8_t> bytes = fileBytes(env.dir / kOut);
        return {bytes.begin(), bytes.end()};
    }

    // A run of lines counted one by one, as the statistics reports count their players.
    void run(int lines) {
        // The count follows endLine because countLines itself starts the new page: after the
        // fiftieth line the form feed and next header come at once, behind a finished line.
        printer.STARTPRINT();
        for (int line = 1; line <= lines; ++line) {
            printer.out().write("line " + std::to_string(line));
            printer.out().endLine();
            printer.countLines(1);
        }
        printer.ENDPRINT();
    }

    TestEnv env;
    ReportPrinter printer{env.screen, env.clock, env.comm.file()};

  private:
    // Declared after env, so it is destroyed first, while env and its temporary directory still
    // exist.
    CurrentDirectory inDirectory_;
};

// No line is counted here, which shows that the closing form feed comes from ENDPRINT and not from
// the line count.
TEST_F(ReportOutputTest, FirstPageHeaderAndEndOfRun) {
    printer.STARTPRINT();
    printer.out().write("abc");
    printer.out().endLine();
    printer.ENDPRINT();
    EXPECT_EQ(printed(),
              "03-07-24                 C O U R T T A L L Y : Basketball            Page  1\r\n"
              "          Season statistics for basketball players \r\n"
              "\r\n"
              "Title\r\n"
              " \r\n"
              "Columns\r\n"
              "abc\r\n"
              "\x0C");
    EXPECT_FALSE(printer.out().isOpen());
}

TEST_F(ReportOutputTest, PrintingScreenIsOnTheTerminalWhileItPrints) {
    const int presentsBefore = env.display.presents();
    printer.STARTPRINT();
    EXPECT_GT(env.display.presents(), presentsBefore);
    // Thirty-four spaces put the first letter in column 35, the column whose attribute is checked
    // next.
    EXPECT_EQ(env.row(12), std::string(34, ' ') + "Printing..");
    EXPECT_EQ(env.display.attributeAt(12, 35), env.screen.attributeFor('R'));
    for (const int row : {1, 11, 13, 25}) EXPECT_EQ(env.row(row), "") << row;
    printer.ENDPRINT();
    EXPECT_EQ(env.row(12), "");
}

TEST_F(ReportOutputTest, PageBreakAfterFiftyCountedLines) {
    std::string lines;
    for (int line = 1; line <= 50; ++line) lines += "line " + std::to_string(line) + "\r\n";
    struct Case {
        int lines;
        std::string expected;
        int pages;
    };
    const std::vector<Case> cases = {
        {49, header(" 1") + lines.substr(0, lines.find("line 50")) + "\x0C", 1},
        {50, header(" 1") + lines + "\x0C" + header(" 2") + "\x0C", 2},
        {51, header(" 1") + lines + "\x0C" + header(" 2") + "line 51\r\n\x0C", 2},
    };
    for (const Case& c : cases) {
        run(c.lines);
        EXPECT_EQ(printed(), c.expected) << c.lines;
        EXPECT_EQ(printer.pageNumber(), c.pages) << c.lines;
    }
}

// Neither text is followed by endLine. PAGEHEADER and ENDPRINT both have to supply the missing
// line end, or the form feed would land on the same line as the text.
TEST_F(ReportOutputTest, OpenLineIsEndedBeforeFormFeeds) {
    printer.STARTPRINT();
    printer.out().write("open");
    printer.PAGEHEADER();
    printer.out().write("last");
    printer.ENDPRINT();
    EXPECT_EQ(printed(), header(" 1") + "open\r\n\x0C" + header(" 2") + "last\r\n\x0C");
}

TEST_F(ReportOutputTest, PageNumbersFromOneHundredTakeThreeCharacters) {
    printer.STARTPRINT();
    // STARTPRINT has already written page 1, so the loop begins at 2 and its hundred calls end on
    // page 101.
    for (int page = 2; page <= 101; ++page) printer.PAGEHEADER();
    printer.ENDPRINT();
    const std::string text = printed();
    // The form feed in front ties each match to the start of a page; page 1 has none before it and
    // could not be found this way.
    for (const char* page : {" 9", "10", "99", "100", "101"}) {
        EXPECT_NE(text.find("\x0C" + header(page)), std::string::npos) << page;
    }
    EXPECT_EQ(printer.pageNumber(), 101);
    // The six header lines count towards the page, so a fresh page stands at 6 and not at 0.
    EXPECT_EQ(printer.lineCount(), 6);
}

TEST_F(ReportOutputTest, EachRunStartsAtPageOneAndReplacesTheFile) {
    // 120 lines fill two pages of 50 and leave 20 on a third.
    run(120);
    EXPECT_EQ(printer.pageNumber(), 3);
    env.clock.set({2025, 12, 31, 23, 59, 59});
    printer.TitleLine = "Second";
    run(1);
    std::string expected = header(" 1") + "line 1\r\n\x0C";
    expected.replace(0, 8, "12-31-25");
    expected.replace(expected.find("Title"), 5, "Second");
    EXPECT_EQ(printed(), expected);
}

TEST_F(ReportOutputTest, AllPagesCarryTheDateOfTheStart) {
    printer.STARTPRINT();
    // The clock moves in the middle of the run, yet page 2 must still show 03-07-24: the date is
    // taken at STARTPRINT and kept.
    env.clock.set({2030, 1, 2, 0, 0, 0});
    printer.PAGEHEADER();
    printer.ENDPRINT();
    EXPECT_EQ(printed(), header(" 1") + "\x0C" + header(" 2") + "\x0C");
}

// Text is set to the right of its field and loses its right end when too long, so "abcdef" in 3
// gives "abc". A number is never cut: 1000 in 3 stays "1000", since a shortened count would be a
// wrong one.
TEST_F(ReportOutputTest, WidthRules) {
    struct Case {
        std::string_view text;  // written in width; a number is written when empty
        long number;
        int width;
        std::string_view expected;
    };
    const Case texts[] = {
        {"abc", 0, 5, "  abc"}, {"abc", 0, 3, "abc"}, {"abcdef", 0, 3, "abc"},
        {"Smith", 0, 1, "S"},   {" x", 0, 1, " "},    {"ab", 0, 0, ""},
    };
    const Case numbers[] = {
        {"", 42, 5, "   42"},  {"", 0, 5, "    0"},       {"", -7, 3, " -7"},
        {"", 1000, 3, "1000"}, {"", -32767, 3, "-32767"}, {"", 65534, 3, "65534"},
    };
    ReportFile& out = printer.out();
    for (const auto& table : {std::span<const Case>(texts), std::span<const Case>(numbers)}) {
        for (const Case& c : table) {
            // Opening again for each case replaces the file, so it holds one bracketed field; the
            // brackets make leading spaces and an empty result visible.
            out.open(kOut, env.comm.file());
            out.write('[');
            PieceCursor line = out.piecesStart();
            if (c.text.empty()) {
                line.putCount(c.number, c.width);
            } else {
                line.putInWidth(c.text, static_cast<std::size_t>(c.width));
            }
            out.piecesEnd(line);
            out.write(']');
            out.close();
            EXPECT_EQ(printed(), "[" + std::string(c.expected) + "]") << c.text << c.number;
        }
    }
}

// A count in a width known when compiled gives the text of the general way: in its field, and
// whole when negative or longer; both are the screens' text of the count.
TEST(PieceCursor, NumberInACompiledWidthIsTheGeneralText) {
    const auto expectSame = [](auto putCompiled, int width) {
        // The range runs past the widest field tested: 1,000,000 has seven digits against a width
        // of 6, and -40,000 already fills all six places.
        for (long value = -40'000; value <= 1'100'000; ++value) {
            // The cursor writes no terminator that the test relies on, so the length is taken from
            // at() minus the start of the buffer.
            char compiled[64];
            char general[64];
            PieceCursor fast(compiled);
            putCompiled(fast, value);
            PieceCursor slow(general);
            slow.putCount(value, width);
            ASSERT_EQ(std::string_view(compiled, static_cast<std::size_t>(fast.at() - compiled)),
                      std::string_view(general, static_cast<std::size_t>(slow.at() - general)))
                << value << " in " << width;
            // The two cursor forms have just been found equal, so comparing one of them with the
            // screens' text, at multiples of 997, speaks for both.
            if (value % 997 == 0) {
                ASSERT_EQ(std::string_view(general, static_cast<std::size_t>(slow.at() - general)),
                          wholeNumberText(value, width))
                    << value << " in " << width;
            }
        }
    };
    // The width is given twice, as template argument and as number, and the two must agree for the
    // comparison to mean anything.
    expectSame([](PieceCursor& line, long value) { line.putCount<1>(value); }, 1);
    expectSame([](PieceCursor& line, long value) { line.putCount<3>(value); }, 3);
    expectSame([](PieceCursor& line, long value) { line.putCount<4>(value); }, 4);
    expectSame([](PieceCursor& line, long value) { line.putCount<5>(value); }, 5);
    expectSame([](PieceCursor& line, long value) { line.putCount<6>(value); }, 6);
}

TEST_F(ReportOutputTest, WideFieldsAndRealNumberFields) {
    ReportFile& out = printer.out();
    const auto written = [&](const auto& write) {
        out.open(kOut, env.comm.file());
        out.write('[');
        write();
        out.write(']');
        out.close();
        return printed();
    };
    // A text longer than a line's pieces takes the long way.
    EXPECT_EQ(written([&] { out.write(std::string(70'000, 'y')); }),
              "[" + std::string(70'000, 'y') + "]");

    // A quotient in its field, or the stand-in when its text is longer.
    const auto quotient = [&](auto put) {
        return written([&] {
            PieceCursor line = out.piecesStart();
            put(line);
            out.piecesEnd(line);
        });
    };
    // The template arguments are decimals and field width; the value is followed by the two whole
    // numbers it is the quotient of, here 0.5 from 1 and 2.
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<3, 5>(0.5f, 1, 2, "*****"); }),
              "[0.500]");
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<1, 5>(7.75f, 31, 4, "*****"); }),
              "[  7.8]");
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<3, 5>(12.5f, 25, 2, "*****"); }),
              "[*****]");
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<3, 5>(-0.5f, -1, 2, "*****"); }),
              "[*****]");
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<3, 6>(-0.5f, -1, 2, "*****"); }),
              "[-0.500]");
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<3, 5>(0.0f, 0, 7, "*****"); }),
              "[0.000]");
    // 1.0e20 needs 21 digits even without decimals, far beyond the field.
    EXPECT_EQ(quotient([](PieceCursor& l) { l.putQuotient<0, 5>(1.0e20f, 0, 0, "*****"); }),
              "[*****]");
}

TEST_F(ReportOutputTest, NothingIsWrittenWithoutADestination) {
    ReportFile unopened;
    unopened.write("text");
    // A file that was never opened still hands out a usable cursor, so report code can fill its
    // fields without first asking whether there is a destination.
    PieceCursor line = unopened.piecesStart();
    line.putCount(12, 5);
    line.putInWidth("abc", 40);
    line.putQuotient<3, 5>(0.5f, 1, 2, "*****");
    unopened.piecesEnd(line);
    EXPECT_FALSE(unopened.isOpen());
    EXPECT_FALSE(unopened.lineOpen());
}

TEST_F(ReportOutputTest, LargeRunIsWrittenWhole) {
    // Far more than one chunk of buffered output.
    run(32766);
    const std::string text = printed();
    EXPECT_EQ(printer.pageNumber(), 656);
    EXPECT_NE(text.find("\r\nline 32766\r\n\x0C"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "line 32766\r\n\x0C");
    EXPECT_NE(text.find(header(" 1") + "line 1\r\n"), std::string::npos);
    EXPECT_NE(text.find("line 32750\r\n\x0C" + header("656") + "line 32751\r\n"),
              std::string::npos);
}

TEST_F(ReportOutputTest, AbandonedRunLeavesNothingOpen) {
    printer.STARTPRINT();
    printer.out().write("partial");
    // Unlike ENDPRINT, abandon closes the file without the final form feed, and the same printer
    // can then start a complete new run.
    printer.abandon();
    EXPECT_FALSE(printer.out().isOpen());
    EXPECT_EQ(printed().find('\x0C'), std::string::npos);
    run(1);
    EXPECT_EQ(printed(), header(" 1") + "line 1\r\n\x0C");
}

TEST_F(ReportOutputTest, OutputFailureIsReportedAtTheWrite) {
    printer.PrintDestination = "/dev/full";
    // STARTPRINT stands outside the try: /dev/full can be opened, and the short header is expected
    // to wait in the buffer until ENDPRINT sends it and meets the full device.
    printer.STARTPRINT();
    try {
        printer.ENDPRINT();
        FAIL() << "no failure";
    } catch (const ReportOutputError& error) {
        EXPECT_STREQ(error.what(),
                     "Cannot write report destination /dev/full: No space left on device.");
    }
    // The failed run must not leave the file open behind the exception.
    EXPECT_FALSE(printer.out().isOpen());
}

TEST(ReportSelectionTest, AllOrExactlyTheTeam) {
    TestEnv env;
    ReportPrinter printer{env.screen, env.clock, env.comm.file()};
    const std::string hawks = storedTeam("Hawks");
    struct Case {
        std::string selection;
        std::string team;
        bool selected;
    };
    // The plain text "ALL" selects every team, even an empty name; otherwise the stored forms must
    // match exactly, in case, leading spaces and padding. A team whose stored name is " ALL"
    // therefore selects just itself.
    const Case cases[] = {
        {"ALL", hawks, true},
        {"ALL", "", true},
        {hawks, hawks, true},
        {hawks, "Hawks", false},
        {hawks, storedTeam("hawks"), false},
        {hawks, storedTeam(" Hawks"), false},
        {storedTeam("all"), storedTeam("Hawks"), false},
        {storedTeam(" ALL"), storedTeam("ALL"), false},
        {storedTeam(" ALL"), storedTeam(" ALL"), true},
    };
    for (const Case& c : cases) {
        printer.TeamSelection = c.selection;
        EXPECT_EQ(printer.selects(c.team), c.selected) << '"' << c.selection << '"' << c.team;
    }
}

}  // namespace
}  // namespace bsk::test
