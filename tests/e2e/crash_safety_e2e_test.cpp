// The data file when the program is ended from outside: killed without warning at random
// moments while players are being added, or asked to end by SIGTERM or SIGHUP.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fault_tools.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

constexpr std::size_t kRecord = static_cast<std::size_t>(kRecordSize);

// What a data file must look like whatever moment the program was stopped at: every record
// that NextRecord counts is whole, at most one record (written, not yet counted) lies beyond,
// and the players are those confirmed on the screen, in order, with at most one unconfirmed
// player per stop among them.
void expectConsistent(const std::string& bytes, const std::vector<std::string>& confirmed,
                      const std::set<std::string>& typed, std::size_t stops) {
    const std::optional<std::int16_t> next = nextRecordOf(bytes);
    ASSERT_TRUE(next.has_value()) << "no whole control record, " << bytes.size() << " bytes";
    ASSERT_GE(*next, 2);
    const std::size_t counted = static_cast<std::size_t>(*next - 1) * kRecord;
    ASSERT_GE(bytes.size(), counted) << "NextRecord " << *next << " counts a record not stored";
    EXPECT_LE(bytes.size(), counted + kRecord) << "NextRecord " << *next;

    const std::vector<std::string> names = lastNames(bytes, *next);
    std::size_t found = 0;
    for (const std::string& name : names) {
        EXPECT_EQ(typed.count(name), 1u) << "a player nobody typed: [" << name << "]";
        if (found < confirmed.size() && name == confirmed[found]) ++found;
    }
    EXPECT_EQ(found, confirmed.size())
        << "a confirmed player is missing or out of order: " << confirmed[found];
    EXPECT_LE(names.size(), confirmed.size() + stops);
}

TEST(CrashSafety, KilledAtRandomMomentsWhileAddingTheFileStaysWholeAndKeepsEveryConfirmedPlayer) {
    constexpr int kRounds = 30;
    constexpr auto kBudget = std::chrono::seconds(45);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The kill comes after the Enter of one of the first players of the round, at a moment
    // from before the key is read to after the screen says the player is added.
    std::uniform_int_distribution<int> killAtPlayer(0, 4);
    std::uniform_int_distribution<int> killAfterUs(0, 2500);

    test::TempDir dir;
    const std::filesystem::path file = dir / "BSKTBALL.DAT";
    std::vector<std::string> confirmed;
    std::set<std::string> typed;
    int players = 0;  // as the control record counts them after the last stop
    int unconfirmedStored = 0;
    const auto started = std::chrono::steady_clock::now();
    int round = 0;
    for (; round < kRounds && std::chrono::steady_clock::now() - started < kBudget; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TmuxSession session(dir.path());
        ASSERT_TRUE(mainMenuShows(session, players)) << session.screen();
        const std::optional<int> pid = session.programPid();
        ASSERT_TRUE(pid.has_value());
        session.sendKeys({"F1"});

        const int confirmedBefore = static_cast<int>(confirmed.size());
        const int victim = killAtPlayer(random);
        for (int n = 0;; ++n) {
            const std::string name = "R" + std::to_string(round) + "P" + std::to_string(n);
            typed.insert(name);
            ASSERT_TRUE(typeNewPlayer(session, name, players + 2 + n)) << session.screen();
            session.sendKeys({"Enter"});
            if (n == victim) {
                std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(random)));
                ASSERT_EQ(::kill(*pid, SIGKILL), 0);
                ASSERT_TRUE(session.waitForExit().has_value()) << session.screen();
                // The last screen stays on the pane: it tells whether the add was confirmed.
                if (addConfirmed(session)) confirmed.push_back(name);
                break;
            }
            ASSERT_TRUE(addConfirmed(session)) << session.screen();
            confirmed.push_back(name);
            session.sendKeys({"F1"});
        }

        const std::string bytes = test::fileText(file);
        expectConsistent(bytes, confirmed, typed, static_cast<std::size_t>(round + 1));
        if (HasFailure()) return;
        // Stops that fell between the write and the screen: the player is stored (counted or
        // not) but was not confirmed.
        const int counted = *nextRecordOf(bytes) - 2;
        const bool beyond = bytes.size() > static_cast<std::size_t>(counted + 1) * kRecord;
        if (counted + (beyond ? 1 : 0) - players >
            static_cast<int>(confirmed.size()) - confirmedBefore) {
            ++unconfirmedStored;
        }
        players = counted;
    }
    RecordProperty("rounds", round);
    RecordProperty("stops_between_write_and_screen", unconfirmedStored);
    EXPECT_GE(round, 10) << "too few rounds in the time allowed";

    // The next start counts the players on file, and adding goes on after the last one.
    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, players)) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(addPlayer(session, "Last", players + 2)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, players + 1)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), 0) << session.screen();
    confirmed.push_back("Last");
    typed.insert("Last");
    const std::string bytes = test::fileText(file);
    EXPECT_EQ(bytes.size() % kRecord, 0u);
    expectConsistent(bytes, confirmed, typed, static_cast<std::size_t>(round));
}

TEST(CrashSafety, TerminationSignalsWhileAddingRestoreTheTerminalAndCloseTheFile) {
    for (const int signalNumber : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        test::TempDir dir;
        {
            TmuxSession session(dir.path());
            ASSERT_TRUE(mainMenuShows(session, 0)) << session.screen();
            session.sendKeys({"F1"});
            ASSERT_TRUE(addPlayer(session, "Kept", 2)) << session.screen();
            session.sendKeys({"F1"});
            session.typeText("Dropped");
            ASSERT_TRUE(session.waitForTextAt(3, 11, "Dropped")) << session.screen();
            const std::optional<int> pid = session.programPid();
            ASSERT_TRUE(pid.has_value());
            ASSERT_EQ(::kill(*pid, signalNumber), 0);

            const std::optional<int> status = session.waitForExit();
            ASSERT_TRUE(status.has_value()) << session.screen();
            EXPECT_EQ(*status, 128 + signalNumber);
            EXPECT_TRUE(session.waitForText("EXIT:" + std::to_string(128 + signalNumber)))
                << session.screen();
            // Back on the shell's screen: the form is gone.
            EXPECT_FALSE(session.waitForText("ADD Screen", 0ms)) << session.screen();
            EXPECT_FALSE(session.waitForText("Dropped", 0ms)) << session.screen();
        }
        const std::string bytes = test::fileText(dir / "BSKTBALL.DAT");
        EXPECT_EQ(bytes.size(), 2 * kRecord);
        EXPECT_EQ(nextRecordOf(bytes), 3);
        EXPECT_EQ(lastNames(bytes, 3), std::vector<std::string>{"Kept"});

        // No lock is left behind: a new start gets the menu and can add.
        TmuxSession again(dir.path());
        ASSERT_TRUE(mainMenuShows(again, 1)) << again.screen();
        again.sendKeys({"F1"});
        ASSERT_TRUE(addPlayer(again, "Next", 3)) << again.screen();
        again.sendKeys({"Escape"});
        ASSERT_TRUE(mainMenuShows(again, 2)) << again.screen();
        again.sendKeys({"Escape"});
        EXPECT_EQ(again.waitForExit(), 0) << again.screen();
    }
}

}  // namespace
}  // namespace bsk::e2e
