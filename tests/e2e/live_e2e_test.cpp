// The live scorebook in a real terminal: a short game typed key by key and read back from the
// screen after each step, its end compared with what the events add up to, resizes, the team
// selection, the data file's lock while a game is live, and kills at random moments.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "core/data/data_file.h"
#include "core/gamelog/game_log.h"
#include "fault_tools.h"
#include "program_run.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Screen text is compared as Unicode, so these are the characters the CP437 bytes appear as in the
// terminal, not the bytes themselves.
const std::string kPlayedMark = "\u221A";  // the CP437 byte 0xFB
const std::string kPointer = "\u25BA";     // 0x10

// Order matters: on screen the four players are numbered 2 to 5 in this order, and tests change
// the expected totals by index. Okafor starts with counts above zero, so a game that overwrote her
// totals instead of adding to them would show up.
std::vector<test::PlayerData> eaglesAndHawks() {
    test::PlayerData okafor = test::storedPlayer("Okafor", "Grace", "Eagles", "");
    okafor.games = 2;
    okafor.fgMade = 4;
    okafor.fgAttempts = 9;
    okafor.fouls = 3;
    return {okafor, test::storedPlayer("Lindqvist", "Maja", "Eagles", ""),
            test::storedPlayer("Moreno", "Lucia", "Eagles", ""),
            test::storedPlayer("Brennan", "Kate", "Hawks", "")};
}

// Each test works in its own temporary directory with a freshly written data file, and both the
// terminal sessions and the plain runs are given that directory. Nothing a test leaves live can
// reach the next one.
class LiveEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { test::writeDataFile(dataFile(), eaglesAndHawks()); }

    fs::path dataFile() const { return dir / kDataFileName; }
    fs::path logFile() const { return dir / "BSKTBALL.DB"; }

    // Puts "live" in front of the given options, so callers pass only what follows the command.
    // The session is returned by pointer, and a test decides by scope when it goes away.
    std::unique_ptr<TmuxSession> startLive(std::vector<std::string> options = {},
                                           TerminalSize size = {}) const {
        options.insert(options.begin(), "live");
        return std::make_unique<TmuxSession>(dir.path(), size, std::vector<std::string>{},
                                             std::vector<std::string>{}, BSKTBALL_BINARY, options);
    }
    // Runs the program without a terminal session and collects its status and output, under the
    // fixed clock environment.
    ProgramResult run(std::vector<std::string> arguments) const {
        return runProgram({std::move(arguments), dir.path(), fixedClockEnvironment()});
    }
    // Opens the log anew, read-only, on each call, so the answer reflects what is in the file now
    // and not an earlier view of it.
    std::optional<Game> liveGame() const {
        return GameLog(logFile(), GameLog::Access::ReadOnly).liveGame();
    }

    test::TempDir dir;
};

// One step of a game: keys, then texts the screen must show (row and column from 1).
struct Shown {
    int row;
    int column;
    std::string text;
};
// The texts are checked only after the last of the keys, so a step with several keys says nothing
// about the screens in between.
struct Step {
    std::vector<std::string> keys;
    std::vector<Shown> shown;
};

// Keys go out one at a time, and each expected text is waited for rather than read at once, so no
// fixed delays are needed. Steps build on each other: a failed check is reported with the keys of
// its step and the whole screen, but the later steps still run.
void playSteps(TmuxSession& session, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        std::string named;
        for (const std::string& key : step.keys) {
            session.sendKeyList({key});
            named += key + " ";
        }
        for (const Shown& shown : step.shown) {
            EXPECT_TRUE(session.waitForTextAt(shown.row, shown.column, shown.text))
                << "after " << named << "row " << shown.row << " should show \"" << shown.text
                << "\":\n"
                << session.screen();
        }
    }
}

TEST_F(LiveEndToEnd, AGameTypedKeyByKeyAndEnded) {
    // Kept to compare with the backup once the game has been applied.
    const std::string before = test::fileText(dataFile());
    auto session = startLive({"--team", "Eagles", "--opponent", "Owls", "--site", "home"});
    ASSERT_TRUE(session->waitForText("SCOREBOOK Screen")) << session->screen();
    EXPECT_TRUE(session->waitForTextAt(3, 2, "Eagles")) << session->screen();
    EXPECT_TRUE(session->waitForTextAt(5, 1, kPointer + "    2 Okafor, Grace"));
    // Players are listed from row 5, so three of them fill rows 5 to 7 and row 8 must stay blank.
    EXPECT_TRUE(rowOf(session->lines(), 8).empty()) << "three Eagles only";
    // The score runs 2, then 2 + 3 = 5, then 6 with the free throw; the opponent goes 2, 0, 2
    // through the undo and redo. Plays fill rows 17 to 20, and from the fifth event on the list
    // scrolls: event 7 is on row 20, not row 23. The three raises both of Lindqvist's first two
    // shooting pairs to 1-1.
    const std::vector<Step> steps = {
        {{"2"},
         {{3, 23, "   2"},
          {5, 28, "   2    1-1    0-0    0-0"},
          {17, 1, "   1   1      2 Okafor, Grace        two made            2-0"}}},
        {{"Down", "3"},
         {{3, 23, "   5"},
          {6, 1, kPointer + "    3 Lindqvist, Maja        3    1-1    1-1"},
          {18, 1, "   2   1      3 Lindqvist, Maja      three made          5-0"}}},
        {{"x"}, {{3, 53, "   2"}, {19, 1, "   3   1        Owls                 scores 2"}}},
        {{"u"}, {{3, 53, "   0"}, {19, 58, "5-0 (undone)"}}},
        {{"r"}, {{3, 53, "   2"}, {19, 58, "5-2"}}},
        {{"Space"}, {{6, 27, kPlayedMark}, {20, 38, "played"}}},
        {{"p"}, {{3, 67, "2"}, {20, 38, "period 2 starts"}}},
        {{"F"}, {{6, 73, "  1"}, {3, 78, "  1"}, {20, 38, "foul"}}},
        {{"/", "4", "Enter"}, {{7, 1, kPointer + "    4 Moreno, Lucia"}}},
        {{"1"}, {{3, 23, "   6"}, {7, 28, "   1    0-0    0-0    1-1"}, {20, 1, "   7   2"}}},
        {{"F10"}, {{21, 1, "End the game and put it into the totals (Y/N)?"}}},
    };
    playSteps(*session, steps);
    session->sendKeys({"y"});
    // The closing line is looked for only after the program has ended, since it replaces the
    // scorebook on the terminal.
    EXPECT_EQ(session->waitForExit(), 0) << session->screen();
    EXPECT_TRUE(session->waitForText("game 1: 2026-03-14 vs Owls (home), 3 players, 6-2 W"))
        << session->screen();

    // The log: the game applied with the events' sums, the events kept.
    const GameLog log(logFile(), GameLog::Access::ReadOnly);
    const std::optional<Game> game = log.game(1);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->state, GameState::Applied);
    EXPECT_EQ(game->source, "live");
    EXPECT_EQ(game->team, "Eagles");
    EXPECT_EQ(game->opponentScore, 2);
    const std::vector<GameLine> lines = log.lines(1);
    ASSERT_EQ(lines.size(), 3u);
    // The lines are compared whole, so a count credited to the wrong player or the wrong kind of
    // shot fails as surely as a missing one.
    GameLine okafor{2, 1};
    okafor.fg2m = okafor.fg2a = 1;
    GameLine lindqvist{3, 1};
    lindqvist.fg3m = lindqvist.fg3a = 1;
    lindqvist.pf = 1;
    GameLine moreno{4, 1};
    moreno.ftm = moreno.fta = 1;
    EXPECT_EQ(lines[0], okafor);
    EXPECT_EQ(lines[1], lindqvist);
    EXPECT_EQ(lines[2], moreno);
    const std::vector<GameEvent> events = log.events(1);
    // Seven events from the keys 2, 3, x, Space, p, F and 1. Moving, searching, undoing and
    // redoing add none of their own.
    ASSERT_EQ(events.size(), 7u);
    // The opponent's basket has no player, and it keeps number 3 after being undone and redone.
    // The foul below was typed after "p", so it belongs to period 2.
    EXPECT_EQ(events[2], (GameEvent{3, 1, std::nullopt, EventKind::Opp2, false}));
    EXPECT_EQ(events[5], (GameEvent{6, 2, 3, EventKind::Pf, false}));

    // The data file: the same bytes as one built with the counts added.
    std::vector<test::PlayerData> expected = eaglesAndHawks();
    // Okafor's 4 of 9 becomes 5 of 10 and her 3 fouls stay. Lindqvist's three goes only into the
    // three-point counts here, although the screen also showed it in the first shooting pair.
    expected[0].games = 3;
    expected[0].fgMade = 5;
    expected[0].fgAttempts = 10;
    expected[1].games = 1;
    expected[1].threeMade = expected[1].threeAttempts = 1;
    expected[1].fouls = 1;
    expected[2].games = 1;
    expected[2].ftMade = expected[2].ftAttempts = 1;
    const fs::path built = dir / "expected.dat";
    test::writeDataFile(built, expected);
    // Comparing whole files also catches a change to any byte the game had no business touching.
    // The backup must equal the file as it was before the end.
    EXPECT_EQ(test::fileText(dataFile()), test::fileText(built));
    EXPECT_EQ(test::fileText(dir / "BSKTBALL.BAK"), before);
}

// The inner scope ends the first session with the three undone, so the resumed one must get the
// undone state back from the log.
TEST_F(LiveEndToEnd, LeftLiveAndResumedWithUndoAndRedo) {
    {
        auto session = startLive({"--opponent", "Owls"});
        ASSERT_TRUE(session->waitForText("SCOREBOOK Screen"));
        playSteps(
            *session,
            {{{"2"}, {{3, 23, "   2"}}}, {{"3"}, {{3, 23, "   5"}}}, {{"u"}, {{3, 23, "   2"}}}});
        session->sendKeys({"Escape"});
        EXPECT_EQ(session->waitForExit(), 0);
        EXPECT_TRUE(session->waitForText(
            "the game stays live: 2026-03-14 vs Owls; bsktball live resumes it"));
    }
    // Asking for a different opponent must not start a second game or alter the live one; it is
    // refused and names the game that is live.
    const ProgramResult other = run({"live", "--opponent", "Hawks"});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err,
              "bsktball: a game is live: 2026-03-14 vs Owls; bsktball live resumes it\n");
    auto session = startLive();
    ASSERT_TRUE(session->waitForText("SCOREBOOK Screen"));
    // Event 2 is back on row 18, still marked undone, with the score as it stands without it: 2-0.
    // The redo below turns that into 5-0.
    EXPECT_TRUE(session->waitForTextAt(18, 58, "2-0 (undone)")) << session->screen();
    EXPECT_TRUE(session->waitForTextAt(8, 2, "    5 Brennan, Kate")) << "every player";
    // After two undos both events are waiting to be redone. The missed two then becomes event 1 on
    // row 17, and nothing is left to redo. Undoing and redoing it moves the attempts from 0-1 to
    // 0-0 and back, while the score stays 0.
    playSteps(*session, {{{"r"}, {{3, 23, "   5"}, {18, 58, "5-0"}}},
                         {{"u"}, {{3, 23, "   2"}}},
                         {{"u"}, {{3, 23, "   0"}}},
                         // A new event ends the undone run: it leaves the play-by-play, and
                         // the new event takes its place.
                         {{"w"}, {{3, 23, "   0"}, {17, 38, "two missed"}, {5, 36, "0-1"}}},
                         {{"r"}, {{22, 1, "There is no event to redo."}}},
                         {{"u"}, {{17, 58, "0-0 (undone)"}, {5, 36, "0-0"}}},
                         // The redo gives back the missed two, not the made two before it.
                         {{"r"}, {{3, 23, "   0"}, {5, 36, "0-1"}, {17, 38, "two missed"}}}});
    // Row 18 held the old three; had the dropped run survived, it would still be listed here.
    EXPECT_TRUE(rowOf(session->lines(), 18).empty()) << session->screen();
    session->sendKeys({"F9"});
    EXPECT_TRUE(session->waitForText("Discard this game, with all its events (Y/N)?"));
    session->sendKeys({"y"});
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_TRUE(session->waitForText("live game discarded: 2026-03-14 vs Owls"));
    EXPECT_FALSE(liveGame());
    // A discarded game must not be found among the applied ones either.
    EXPECT_TRUE(GameLog(logFile(), GameLog::Access::ReadOnly).appliedGames().empty());
}

TEST_F(LiveEndToEnd, ResizedLargerSmallerAndBack) {
    auto session = startLive({"--opponent", "Owls"});
    ASSERT_TRUE(session->waitForText("SCOREBOOK Screen"));
    playSteps(*session, {{{"2"}, {{3, 23, "   2"}}}});
    // A larger window must keep the same rows and columns, so the play stays at row 17, column 1.
    session->resize({100, 30});
    EXPECT_TRUE(session->waitForTextAt(17, 1, "   1   1      2 Okafor")) << session->screen();
    session->resize({60, 20});
    // Waiting for the notice makes sure the next key really arrives while the window is too small.
    EXPECT_TRUE(session->waitForText("Please make the window at least 80 x 25."))
        << session->screen();
    session->sendKeys({"3"});  // typed while too small: kept
    session->resize({80, 25});
    // 2 + 3 = 5 proves the key typed behind the notice was counted, and the play below shows it
    // went to Okafor, who was still the chosen player.
    EXPECT_TRUE(session->waitForTextAt(3, 23, "   5")) << session->screen();
    EXPECT_TRUE(session->waitForTextAt(18, 1, "   2   1      2 Okafor, Grace        three made"))
        << session->screen();
    EXPECT_TRUE(session->waitForTextAt(24, 1, "Space=Played")) << session->screen();
    session->sendKeys({"Escape"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(LiveEndToEnd, TheTeamSelection) {
    // A request that is well formed but cannot be met ends with status 1; bad option values and a
    // missing terminal end with status 2.
    const ProgramResult nobody = run({"live", "--team", "Owls"});
    EXPECT_EQ(nobody.status, 1);
    EXPECT_EQ(nobody.err, "bsktball: no player is on team \"Owls\"\ndid you mean: Hawks?\n");
    EXPECT_FALSE(fs::exists(logFile())) << "a refused live makes no log";
    const ProgramResult badSite = run({"live", "--site", "moon"});
    EXPECT_EQ(badSite.status, 2);
    EXPECT_NE(badSite.err.find("--site: moon is not home, away or neutral"), std::string::npos);
    // The date has the right form but does not exist, so checking the pattern alone would let it
    // through.
    const ProgramResult badDate = run({"live", "--date", "2026-02-30"});
    EXPECT_EQ(badDate.status, 2);
    // Without a terminal: refused, and the game it would have started is not left live.
    const ProgramResult noTerminal = run({"live", "--team", "Hawks"});
    EXPECT_EQ(noTerminal.status, 2);
    EXPECT_EQ(noTerminal.err, "bsktball: live: standard input and output must be a terminal\n");
    EXPECT_FALSE(liveGame());
    auto session = startLive({"--team", "Hawks", "--date", "2026-03-01"});
    ASSERT_TRUE(session->waitForText("SCOREBOOK Screen"));
    EXPECT_TRUE(session->waitForTextAt(5, 1, kPointer + "    5 Brennan, Kate"));
    EXPECT_TRUE(rowOf(session->lines(), 6).empty()) << session->screen();
    // Without an opponent option the heading falls back to a general word.
    EXPECT_TRUE(session->waitForTextAt(3, 32, "Opponent"));
    session->sendKeys({"Escape"});
    EXPECT_EQ(session->waitForExit(), 0);
    // ESC leaves the game live, so the log can be read to see that the team and date options were
    // stored with it.
    const std::optional<Game> live = liveGame();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->team, "Hawks");
    EXPECT_EQ(live->date, "2026-03-01");
}

// While a game is live the data file is not locked: the full-screen program and reading jobs
// run; the end, which takes the exclusive lock, waits for the full-screen program to close.
TEST_F(LiveEndToEnd, TheDataFileIsLockedOnlyForTheEnd) {
    {
        TmuxSession fullScreen(dir.path());
        ASSERT_TRUE(fullScreen.waitForText("MENU Screen"));
        // Starting needs the data file too, so it is refused while the full-screen program has it
        // open.
        const ProgramResult refused = run({"live"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "bsktball: BSKTBALL.DAT: File Already Open\n");
        fullScreen.sendKeys({"Escape"});
        EXPECT_EQ(fullScreen.waitForExit(), 0);
    }
    auto session = startLive({"--opponent", "Owls"});
    ASSERT_TRUE(session->waitForText("SCOREBOOK Screen"));
    playSteps(*session, {{{"3"}, {{3, 23, "   3"}}}});
    // This refusal comes from the game being kept by another session, not from the data file,
    // which the export below can still read.
    const ProgramResult second = run({"live"});
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another bsktball live is keeping a game"), std::string::npos)
        << second.err;
    const ProgramResult export_ = run({"export"});
    EXPECT_EQ(export_.status, 0) << export_.err;
    EXPECT_NE(export_.out.find("Okafor"), std::string::npos);

    // Opening the full-screen program during the game shows that the data file is free; it then
    // holds the file when the end is tried.
    auto fullScreen = std::make_unique<TmuxSession>(dir.path());
    ASSERT_TRUE(fullScreen->waitForText("MENU Screen")) << fullScreen->screen();
    session->sendKeys({"F10"});
    ASSERT_TRUE(session->waitForText("(Y/N)?"));
    session->sendKeys({"y"});
    // A refused end loses nothing: the game is still live in the log, and the same session goes on
    // taking keys.
    EXPECT_TRUE(session->waitForTextAt(22, 1, "File Already Open: the game stays live."))
        << session->screen();
    EXPECT_TRUE(liveGame());
    EXPECT_EQ(run({"check"}).status, 2) << "the full-screen program holds the file";
    fullScreen->sendKeys({"Escape"});
    EXPECT_EQ(fullScreen->waitForExit(), 0);
    // The free throw makes 3 + 1 = 4, all by Okafor, hence "1 player, 4-0" in the closing line
    // once the file is free again.
    playSteps(*session, {{{"1"}, {{3, 23, "   4"}}}});
    session->sendKeys({"F10"});
    ASSERT_TRUE(session->waitForText("(Y/N)?"));
    session->sendKeys({"Y"});
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_TRUE(session->waitForText("game 1: 2026-03-14 vs Owls, 1 player, 4-0 W"))
        << session->screen();
    EXPECT_FALSE(liveGame());
    EXPECT_EQ(run({"check"}).status, 0);
}

// Killed (SIGKILL) or its terminal closed (SIGHUP) at a random moment of a scripted game:
// after live again, every event that was on the screen is in the log, in order, none twice,
// and the screen shows the last of them.
TEST_F(LiveEndToEnd, KilledAtRandomMomentsLosesNoShownEvent) {
    // Keys and the event kinds they make, in order; u and r make none.
    const std::vector<std::string> keys = {"2", "Down", "3", "x", "f",  "u", "r", "Space",
                                           "p", "1",    "q", "d", "Up", "a", "c", "t"};
    // Of the 16 keys, Down, Up, u and r make no event, which leaves these 12. A stop between u and
    // r still leaves the foul in the log as event 4, so number and kind match either way.
    const std::vector<EventKind> kinds = {
        EventKind::Fg2Made, EventKind::Fg3Made, EventKind::Opp2,   EventKind::Pf,
        EventKind::Played,  EventKind::Period,  EventKind::FtMade, EventKind::FtMissed,
        EventKind::Dreb,    EventKind::Ast,     EventKind::Opp3,   EventKind::Tov};
    // The fixed seed repeats the same choices on each run with the same library; how far the
    // program has got at the kill still varies.
    std::mt19937 random(20260314);
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempDir roundDir;
        test::writeDataFile(roundDir / kDataFileName, eaglesAndHawks());
        // Even rounds kill outright, odd rounds hang up, 15 of each.
        const int signal = round % 2 == 0 ? SIGKILL : SIGHUP;
        std::vector<std::string> shownPlays;
        {
            TmuxSession session(roundDir.path(), {}, {}, {}, BSKTBALL_BINARY, {"live"});
            ASSERT_TRUE(session.waitForText("SCOREBOOK Screen")) << session.screen();
            const std::optional<int> pid = session.programPid();
            ASSERT_TRUE(pid);
            // Both ends are included: 0 stops before any key is sent, 16 after the whole script.
            const auto stopAfter =
                std::uniform_int_distribution<std::size_t>(0, keys.size())(random);
            for (std::size_t at = 0; at < stopAfter; ++at) session.sendKeyList({keys[at]});
            // Some of the keys may still be on their way: the screen as it is at the kill.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 40)(random)));
            // The screen must be read before the signal. An event logged after this reading only
            // makes the log longer, which is allowed; one seen here must be in the log.
            const std::vector<std::string> rows = session.lines();
            ::kill(*pid, signal);
            // The log is opened only once the program is gone, so it can no longer change while it
            // is checked.
            ASSERT_TRUE(session.waitForExit()) << session.screen();
            // Screen rows count from 1 and the vector from 0, so rows 17 to 20 are elements 16 to
            // 19; the size check covers a shorter reading.
            for (std::size_t row = 17; row <= 20; ++row) {
                if (row - 1 < rows.size()) shownPlays.push_back(rows[row - 1]);
            }
        }
        // The log: a prefix of the script's events, holding every one that was shown.
        std::vector<GameEvent> events;
        {
            const GameLog log(roundDir / "BSKTBALL.DB", GameLog::Access::ReadOnly);
            const std::optional<Game> live = log.liveGame();
            ASSERT_TRUE(live);
            events = log.events(live->id);
        }
        // Stops the round before the loop could index past the end of the expected kinds.
        ASSERT_LE(events.size(), kinds.size());
        for (std::size_t at = 0; at < events.size(); ++at) {
            // Numbers running 1, 2, 3 without a gap rule out both a lost event in the middle and
            // one stored twice.
            EXPECT_EQ(events[at].seq, static_cast<std::int32_t>(at + 1));
            EXPECT_EQ(events[at].kind, kinds[at]) << "event " << at + 1;
        }
        for (const std::string& play : shownPlays) {
            // The first four columns hold the event number, padded with spaces; a blank field
            // means an empty row, which std::stoi would throw on.
            const std::string seqText = play.substr(0, 4);
            if (seqText.find_first_not_of(' ') == std::string::npos) continue;
            const int seq = std::stoi(seqText);
            // The log was just shown to run from 1 without gaps, so a number no greater than its
            // size means that event was kept.
            EXPECT_LE(seq, static_cast<int>(events.size())) << "shown but not kept: " << play;
        }
        // Resumed: the screen shows the last event kept; ESC leaves it live.
        TmuxSession again(roundDir.path(), {}, {}, {}, BSKTBALL_BINARY, {"live"});
        ASSERT_TRUE(again.waitForText("SCOREBOOK Screen")) << again.screen();
        if (!events.empty()) {
            const std::string last = std::to_string(events.size());
            // The list fills downwards from row 17 and stops at row 20: 2 events put the last on
            // row 18, 9 put it on row 20. The number ends in column 4, so "9" starts in column 4
            // and "12" in column 3.
            const int row = 16 + static_cast<int>(std::min<std::size_t>(events.size(), 4));
            EXPECT_TRUE(again.waitForTextAt(row, 5 - static_cast<int>(last.size()), last))
                << again.screen();
        }
        again.sendKeys({"Escape"});
        EXPECT_EQ(again.waitForExit(), 0);
    }
}

}  // namespace
}  // namespace bsk::e2e
