// Control bytes in stored texts, through the built program: every UTF-8 output (the report with
// --utf8, the spooler's copy, the CSV, JSON and HTML export, leaders) shows each as its code
// page 437 glyph and keeps only its own line ends and form feeds; check finds them; an import
// refuses a text that would store one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The stored control bytes of the players, each with its glyph, and the code page 437 letter
// that stands in its place in the players' twin (a letter that no output holds otherwise).
struct Stand {
    char control;
    std::string glyph;
    char twin;
};
const std::vector<Stand> kStands = {
    {'\x1B', "\u2190", '\xB0'},  // <- for ESC; the twin's is a light shade
    {'\x0C', "\u2640", '\xB1'},  // female sign for form feed
    {'\x0A', "\u25D9", '\xB2'},  // inverse circle for LF
    {'\x0D', "\u266A", '\xB3'},  // note for CR
    {'\x01', "\u263A", '\xB4'},  // smiling face
    {'\x7F', "\u2302", '\xB5'},  // house
};

// The UTF-8 of a twin's stand-in letter.
std::string twinGlyph(char twin) {
    static const std::map<char, std::string> glyphs = {
        {'\xB0', "\u2591"}, {'\xB1', "\u2592"}, {'\xB2', "\u2593"},
        {'\xB3', "\u2502"}, {'\xB4', "\u2524"}, {'\xB5', "\u2561"},
    };
    return glyphs.at(twin);
}

// Three players whose names, teams and comments hold ESC, form feed, LF, CR (alone and as a
// CR LF pair), 0x01, 0x7F and NUL (a blank on the screens). One first name begins with CR, so
// the statistics reports' initial is a control byte.
std::vector<test::PlayerData> players() {
    test::PlayerData esc = test::storedPlayer("ESC\x1B[2J", "Ann", "Hawks", "a\r\nb");
    test::PlayerData formFeed = test::storedPlayer("FF\x0Cpage", "\rBob", "Ha\rwks", "x\x01y\x7Fz");
    test::PlayerData lineFeed = test::storedPlayer("LF\nline", "Cy\0Di"s, "Eagles", "cr\rhere");
    for (test::PlayerData* player : {&esc, &formFeed, &lineFeed}) {
        player->games = 2;
        player->ftAttempts = 4;
        player->ftMade = 3;
    }
    return {esc, formFeed, lineFeed};
}

// The same players with each control byte replaced by its twin letter (NUL by a blank).
std::vector<test::PlayerData> twinPlayers() {
    std::vector<test::PlayerData> twins = players();
    for (test::PlayerData& player : twins) {
        for (std::string* text :
             {&player.lastName, &player.firstName, &player.team, &player.comments}) {
            for (char& character : *text) {
                if (character == '\0') character = ' ';
                for (const Stand& stand : kStands) {
                    if (character == stand.control) character = stand.twin;
                }
            }
        }
    }
    return twins;
}

// What an output of the players must be: the twin's output with each stand-in letter's glyph
// replaced by the glyph of the control byte it stands for.
std::string withControlGlyphs(std::string twinOutput) {
    for (const Stand& stand : kStands) {
        const std::string from = twinGlyph(stand.twin);
        for (std::size_t at = twinOutput.find(from); at != std::string::npos;
             at = twinOutput.find(from, at + stand.glyph.size())) {
            twinOutput.replace(at, from.size(), stand.glyph);
        }
    }
    return twinOutput;
}

// The control bytes of a text other than LF, each CR followed by LF and form feeds.
std::string strayControls(const std::string& text) {
    std::string stray;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != 0x7F) continue;
        if (byte == '\f' || byte == '\n') continue;
        if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        stray += text[at];
    }
    return stray;
}

class ControlBytesEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeDataFile(dir / kDataFileName, players());
        test::writeDataFile(twinDir / kDataFileName, twinPlayers());
    }

    ProgramResult run(const test::TempDir& in, std::vector<std::string> arguments,
                      std::vector<std::string> environment = fixedClockEnvironment()) const {
        return runProgram({std::move(arguments), in.path(), std::move(environment)});
    }

    // The output of arguments on the players: the twin's with the control glyphs, without a
    // stray control byte.
    void expectGlyphs(const std::vector<std::string>& arguments) const {
        const ProgramResult result = run(dir, arguments);
        const ProgramResult twin = run(twinDir, arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(twin.status, 0) << twin.err;
        ASSERT_NE(twin.out.find(twinGlyph('\xB0')), std::string::npos) << twin.out;
        EXPECT_EQ(result.out, withControlGlyphs(twin.out));
        EXPECT_NE(result.out.find("\u2190[2J"), std::string::npos);
        EXPECT_EQ(strayControls(result.out), "");
    }

    test::TempDir dir;
    test::TempDir twinDir;
};

TEST_F(ControlBytesEndToEnd, Utf8ReportsShowStoredControlBytesAsGlyphs) {
    for (const char* kind : {"ids", "personal", "offensive"}) {
        SCOPED_TRACE(kind);
        expectGlyphs({"report", kind, "--utf8"});
    }
    // The stored CR LF pair and the stored CR and LF alone are glyphs: the report's own line
    // ends alone remain, as many as in its twin.
    const ProgramResult ids = run(dir, {"report", "ids", "--utf8"});
    const ProgramResult twinIds = run(twinDir, {"report", "ids", "--utf8"});
    EXPECT_NE(ids.out.find("a\u266A\u25D9b"), std::string::npos);
    EXPECT_NE(ids.out.find("FF\u2640page"), std::string::npos);
    EXPECT_NE(ids.out.find("Cy Di"), std::string::npos);
    EXPECT_EQ(std::count(ids.out.begin(), ids.out.end(), '\n'),
              std::count(twinIds.out.begin(), twinIds.out.end(), '\n'));
    EXPECT_EQ(std::count(ids.out.begin(), ids.out.end(), '\f'), 1);
    const ProgramResult personal = run(dir, {"report", "personal", "--utf8"});
    EXPECT_NE(personal.out.find("FF\u2640page         \u266A. "), std::string::npos);
}

TEST_F(ControlBytesEndToEnd, SpoolerCopyShowsStoredControlBytesAsGlyphs) {
    // A stand-in lp on PATH that keeps what it is given.
    const test::TempDir bin;
    {
        std::ofstream script(bin / "lp");
        script << "#!/bin/sh\ncat > \"$PRINTED\"\n";
    }
    fs::permissions(bin / "lp", fs::perms::owner_all);
    std::string printed[2];
    const test::TempDir* dirs[2] = {&dir, &twinDir};
    for (int index = 0; index < 2; ++index) {
        std::vector<std::string> environment = fixedClockEnvironment();
        environment.push_back("PATH=" + bin.path().string() + ":/usr/bin:/bin");
        environment.push_back("PRINTED=" + (bin / "printed.txt").string());
        const ProgramResult spooled =
            run(*dirs[index], {"report", "ids", "--output", "PRN:"}, environment);
        ASSERT_EQ(spooled.status, 0) << spooled.err;
        printed[index] = test::fileText(bin / "printed.txt");
    }
    ASSERT_NE(printed[1].find(twinGlyph('\xB0')), std::string::npos);
    EXPECT_EQ(printed[0], withControlGlyphs(printed[1]));
    EXPECT_NE(printed[0].find("a\u266A\u25D9b"), std::string::npos);
    EXPECT_EQ(strayControls(printed[0]), "");
}

TEST_F(ControlBytesEndToEnd, ExportsAndLeadersShowStoredControlBytesAsGlyphs) {
    const std::vector<std::vector<std::string>> commands = {
        {"export"},
        {"export", "--format", "json"},
        {"export", "--format", "html"},
        {"leaders"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.back());
        expectGlyphs(command);
    }
}

TEST_F(ControlBytesEndToEnd, CheckFindsStoredControlBytes) {
    const ProgramResult check = run(dir, {"check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              "record 2: last name holds the control byte 0x1B (\u2190) at character 4\n"
              "record 2: comments holds the control byte 0x0D (\u266A) at character 2\n"
              "record 3: last name holds the control byte 0x0C (\u2640) at character 3\n"
              "record 3: first name holds the control byte 0x0D (\u266A) at character 1\n"
              "record 3: team holds the control byte 0x0D (\u266A) at character 3\n"
              "record 3: comments holds the control byte 0x01 (\u263A) at character 2\n"
              "record 4: last name holds the control byte 0x0A (\u25D9) at character 3\n"
              "record 4: first name holds the control byte 0x00 ( ) at character 3\n"
              "record 4: comments holds the control byte 0x0D (\u266A) at character 3\n"
              "BSKTBALL.DAT: 9 findings in 4 records\n");
    EXPECT_EQ(check.err, "");
    const ProgramResult twin = run(twinDir, {"check"});
    EXPECT_EQ(twin.status, 0);
    EXPECT_EQ(twin.out, "BSKTBALL.DAT: no findings in 4 records\n");
}

TEST_F(ControlBytesEndToEnd, ImportRefusesTextsThatWouldBeControlCodes) {
    const fs::path csv = dir / "pictures.csv";
    std::ofstream(csv, std::ios::binary) << "last_name,first_name,team,comments\n"
                                            "A\u2190B,x,y,z\n"
                                            "A,\u2640,y,z\n"
                                            "A,x,T\u25D9,z\n"
                                            "A,x,y,c\u266A\n"
                                            "\u263A,x,y,z\n"
                                            "A,x,y,\u2302\n"
                                            "Plain,x,y,\u2591 fine\n";
    const std::string before = test::fileText(dir / kDataFileName);
    const ProgramResult result =
        runProgram({{"-C", dir.path().string(), "import", "players", csv.string()}, dir.path()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    const std::string file = csv.string();
    const std::string stored = ", which would be stored as a control code\n";
    EXPECT_EQ(result.err, file + ":2: last_name \"A\u2190B\" holds \"\u2190\"" + stored + file +
                              ":3: first_name \"\u2640\" holds \"\u2640\"" + stored + file +
                              ":4: team \"T\u25D9\" holds \"\u25D9\"" + stored + file +
                              ":5: comments \"c\u266A\" holds \"\u266A\"" + stored + file +
                              ":6: last_name \"\u263A\" holds \"\u263A\"" + stored + file +
                              ":7: comments \"\u2302\" holds \"\u2302\"" + stored +
                              "bsktball: " + file + ": nothing imported (6 problems)\n");
    EXPECT_TRUE(test::fileText(dir / kDataFileName) == before);
}

}  // namespace
}  // namespace bsk::e2e
