// The built program treated as a hostile environment would treat it: destinations that are
// FIFOs or terminals, spoolers that stall or never end, signals of every kind, a full disk at
// the first start, a data file replaced or deleted under the running program, a failing
// control-record write, a terminal without cursor addressing, and destination names beyond
// ASCII or too long for the message line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fault_tools.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

extern char** environ;

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRecord = static_cast<std::size_t>(kRecordSize);

void writePlayers(const fs::path& file, const std::vector<std::string>& names) {
    std::vector<test::PlayerData> players;
    for (const std::string& name : names) {
        players.push_back({.lastName = name, .firstName = "Pat", .team = "Hawks", .games = 3});
    }
    test::writeDataFile(file, players);
}

std::vector<std::string> manyNames(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("Player" + std::to_string(i));
    return names;
}

// A process of the test's own, ended (SIGKILL) and reaped when this goes.
class BackgroundProcess {
  public:
    explicit BackgroundProcess(const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~BackgroundProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;
    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

// From the main menu: the REPORTS Menu, the ID list report (F4), the destination typed over
// the field (empty: PRN: left as it is), Enter.
void startIdListReport(TmuxSession& session, std::string_view destination) {
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitForTextAt(2, 29, "Team Selection Screen")) << session.screen();
    ASSERT_TRUE(session.waitForTextAt(12, 47, "PRN:")) << session.screen();
    if (!destination.empty()) {
        session.sendKeys({"Tab", "C-End"});
        session.typeText(destination);
        ASSERT_TRUE(session.waitForTextAt(12, 47, destination)) << session.screen();
    }
    session.sendKeys({"Enter"});
}

bool reportsMenuSays(const TmuxSession& session, std::string_view message) {
    return session.waitFor([message](const std::vector<std::string>& rows) {
        std::string line = rowOf(rows, 22);
        line.erase(line.find_last_not_of(' ') + 1);
        return textFrom(rowOf(rows, 2), 34, 12) == "REPORTS Menu" && line == message;
    });
}

// ESC at the REPORTS Menu and at the main menu: a normal end with the terminal as it was.
void leaveFromReportsMenu(TmuxSession& session, int players) {
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, players)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), 0) << session.screen();
    EXPECT_EQ(session.terminalLeftWrong(), "") << session.screen();
}

std::string refusal(std::string_view destination) {
    return "Report destination " + std::string(destination) + " is not a file or printer; refused.";
}

// A FIFO with no reader, one whose reader never reads and one whose reader goes away after
// 100 bytes: refused at once with the menu message; nothing is waited on, and the program
// goes on.
TEST(OutsideFaults, AFifoDestinationIsRefusedWhateverItsReader) {
    const struct {
        const char* name;
        bool stalledReader;
        bool briefReader;
    } cases[] = {
        {"no reader", false, false},
        {"a reader that never reads", true, false},
        {"a reader that goes away after 100 bytes", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        writePlayers(dir / "BSKTBALL.DAT", manyNames(100));
        const fs::path fifo = dir / "report.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // The stalled reader is this test, which opens the FIFO and never reads it.
        const int stalledReader =
            c.stalledReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        std::optional<BackgroundProcess> briefReader;
        if (c.briefReader) {
            briefReader.emplace(std::vector<std::string>{
                "/bin/sh", "-c", "exec head -c 100 '" + fifo.string() + "' > /dev/null"});
        }
        TmuxSession session(dir.path());
        ASSERT_TRUE(mainMenuShows(session, 100)) << session.screen();
        ASSERT_NO_FATAL_FAILURE(startIdListReport(session, "report.fifo"));
        EXPECT_TRUE(reportsMenuSays(session, refusal("report.fifo"))) << session.screen();
        leaveFromReportsMenu(session, 100);
        if (stalledReader >= 0) ::close(stalledReader);
    }
}

// The terminal under any of its names, with a player whose name holds escape sequences that
// would set the window title and hide the cursor: refused, no report byte reaches the screen.
TEST(OutsideFaults, ATerminalDestinationIsRefusedAndNoStoredByteReachesTheScreen) {
    test::TempDir dir;
    writePlayers(dir / "BSKTBALL.DAT", {"\x1b]2;PWNED\x07\x1b[?25lEVIL", "Plain"});
    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
    const std::string title = session.paneFormat("#{pane_title}");
    for (const char* destination : {"/dev/tty", "/dev/stdout", "/proc/self/fd/1"}) {
        SCOPED_TRACE(destination);
        ASSERT_NO_FATAL_FAILURE(startIdListReport(session, destination));
        ASSERT_TRUE(reportsMenuSays(session, refusal(destination))) << session.screen();
        EXPECT_EQ(session.screen().find("EVIL"), std::string::npos) << session.screen();
        EXPECT_EQ(session.paneFormat("#{pane_title}"), title);
        EXPECT_EQ(session.paneFormat("#{cursor_flag}"), "1");
        session.sendKeys({"Escape"});
        ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
    }
    session.sendKeys({"F4"});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
    leaveFromReportsMenu(session, 2);
}

// A stand-in spooler first on PATH; it writes its process id to pid.
struct StandInSpooler {
    explicit StandInSpooler(const std::string& body) {
        std::ofstream(bin / "lp") << "#!/bin/sh\necho $$ > '" << (bin / "pid").string() << "'\n"
                                  << body << "\n";
        fs::permissions(bin / "lp", fs::perms::owner_all);
    }
    std::vector<std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {"PATH=" + bin.path().string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
    }
    std::optional<int> pid() const {
        std::ifstream in(bin / "pid");
        int pid = 0;
        if (in >> pid) return pid;
        return std::nullopt;
    }
    test::TempDir bin;
};

bool processGone(int pid) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// A spooler that stops reading, one that reads everything and never ends, and one that also
// ignores SIGTERM: a termination signal ends the program within a second, the spooler goes
// too, the terminal is restored and the lock released.
TEST(OutsideFaults, AStalledOrEndlessSpoolerYieldsToATerminationSignal) {
    const struct {
        const char* name;
        const char* body;
        int signal;
    } cases[] = {
        {"stops reading", "exec sleep 1000", SIGTERM},
        {"never ends", "cat > /dev/null; exec sleep 1000", SIGHUP},
        {"ignores SIGTERM", "trap '' TERM; cat > /dev/null; exec sleep 1000", SIGTERM},
    };
    // Far more report than a pipe holds.
    constexpr int kPlayers = 2000;
    test::TempDir dir;
    writePlayers(dir / "BSKTBALL.DAT", manyNames(kPlayers));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInSpooler spooler(c.body);
        {
            TmuxSession session(dir.path(), {}, spooler.environment());
            ASSERT_TRUE(mainMenuShows(session, kPlayers)) << session.screen();
            ASSERT_NO_FATAL_FAILURE(startIdListReport(session, ""));
            ASSERT_TRUE(session.waitForTextAt(12, 35, "Printing..")) << session.screen();
            ASSERT_TRUE(session.waitFor([&](const auto&) { return spooler.pid().has_value(); }));
            const std::optional<int> pid = session.programPid();
            ASSERT_TRUE(pid.has_value());
            ASSERT_EQ(::kill(*pid, c.signal), 0);
            const std::optional<int> status = session.waitForExit(1s);
            ASSERT_TRUE(status.has_value()) << "still running a second after the signal";
            EXPECT_EQ(*status, 128 + c.signal);
            EXPECT_EQ(session.terminalLeftWrong(), "") << session.screen();
            EXPECT_TRUE(processGone(*spooler.pid()));
        }
        TmuxSession again(dir.path());
        ASSERT_TRUE(mainMenuShows(again, kPlayers)) << again.screen();
        again.sendKeys({"Escape"});
        EXPECT_EQ(again.waitForExit(), 0) << again.screen();
    }
}

// A spooler that goes away after 100 bytes is a write failure, not the end of the program.
TEST(OutsideFaults, ASpoolerThatGoesAwayIsAWriteFailure) {
    test::TempDir dir;
    writePlayers(dir / "BSKTBALL.DAT", manyNames(2000));
    const StandInSpooler spooler("exec head -c 100 > /dev/null");
    TmuxSession session(dir.path(), {}, spooler.environment());
    ASSERT_TRUE(mainMenuShows(session, 2000)) << session.screen();
    ASSERT_NO_FATAL_FAILURE(startIdListReport(session, ""));
    ASSERT_TRUE(reportsMenuSays(session, "Cannot write to lp for PRN: (Broken pipe)."))
        << session.screen();
    leaveFromReportsMenu(session, 2000);
}

// Every signal from outside whose default ends a process restores the terminal, ends with
// 128 + n and leaves the data file free for the next copy.
TEST(OutsideFaults, EveryTerminatingSignalRestoresTheTerminal) {
    test::TempDir dir;
    for (const int signalNumber : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
        SCOPED_TRACE(signalNumber);
        TmuxSession session(dir.path());
        ASSERT_TRUE(mainMenuShows(session, 0)) << session.screen();
        session.sendKeys({"F1"});
        ASSERT_TRUE(session.waitForText("ADD Screen")) << session.screen();
        const std::optional<int> pid = session.programPid();
        ASSERT_TRUE(pid.has_value());
        ASSERT_EQ(::kill(*pid, signalNumber), 0);
        ASSERT_EQ(session.waitForExit(), 128 + signalNumber) << session.screen();
        EXPECT_EQ(session.terminalLeftWrong(), "") << session.screen();
        EXPECT_TRUE(session.waitForText("EXIT:" + std::to_string(128 + signalNumber)));
        EXPECT_FALSE(session.waitForText("ADD Screen", 0ms)) << session.screen();
    }
    TmuxSession again(dir.path());
    ASSERT_TRUE(mainMenuShows(again, 0)) << again.screen();
    again.sendKeys({"Escape"});
    EXPECT_EQ(again.waitForExit(), 0) << again.screen();
}

// The first start on a full disk: "No Room On Volume" and nothing left behind; once there is
// room, a normal start. An empty data file is set up like a missing one.
TEST(OutsideFaults, AFullDiskAtTheFirstStartLeavesNothingBehind) {
    test::TempDir dir;
    SmallTmpfs disk(dir / "disk", 8192);
    ASSERT_TRUE(disk.mounted()) << disk.why();
    {
        std::ofstream filler(disk.path() / "filler", std::ios::binary);
        filler << std::string(16384, 'x');
    }
    ASSERT_LE(fs::file_size(disk.path() / "filler"), 8192u);
    {
        TmuxSession session(disk.path());
        const FileErrorSeen seen = waitForFileError(session, "No Room On Volume", "GETMAX");
        ASSERT_EQ(seen.status, 1) << session.screen();
        EXPECT_TRUE(seen.message && seen.step) << session.screen();
    }
    EXPECT_EQ(test::namesIn(disk.path()), std::vector<std::string>{"filler"});

    fs::remove(disk.path() / "filler");
    {
        TmuxSession session(disk.path());
        ASSERT_TRUE(mainMenuShows(session, 0)) << session.screen();
        session.sendKeys({"Escape"});
        ASSERT_EQ(session.waitForExit(), 0) << session.screen();
    }
    EXPECT_EQ(nextRecordOf(test::fileText(disk.path() / "BSKTBALL.DAT")), 2);

    fs::remove(disk.path() / "BSKTBALL.DAT");
    std::ofstream(disk.path() / "bsktball.dat").close();
    TmuxSession session(disk.path());
    ASSERT_TRUE(mainMenuShows(session, 0)) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(addPlayer(session, "First", 2)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), 0) << session.screen();
    // The file as it was before the Add is kept as the backup.
    EXPECT_EQ(test::namesIn(disk.path()),
              (std::vector<std::string>{"BSKTBALL.BAK", "bsktball.dat"}));
    EXPECT_EQ(lastNames(test::fileText(disk.path() / "bsktball.dat"), 3),
              std::vector<std::string>{"First"});
}

// Another program replaces or deletes the data file while the program waits at the menu:
// the next Add or Update writes nothing and ends on "File Lost In Directory".
TEST(OutsideFaults, ADataFileReplacedOrDeletedUnderTheProgramIsNotWritten) {
    const struct {
        const char* name;
        bool deleted;
        bool update;
    } cases[] = {
        {"replaced, Add", false, false},
        {"deleted, Add", true, false},
        {"replaced, Update", false, true},
        {"deleted, Update", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / "BSKTBALL.DAT";
        writePlayers(file, {"Alpha", "Bravo"});
        const std::string original = test::fileText(file);

        TmuxSession session(dir.path());
        ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
        if (c.deleted) {
            fs::remove(file);
        } else {
            fs::copy_file(file, dir / "t");
            fs::rename(dir / "t", file);
        }
        if (c.update) {
            session.sendKeys({"F2"});
            ASSERT_TRUE(session.waitForTextAt(10, 1, "Enter the ID of the person to be updated."))
                << session.screen();
            ASSERT_TRUE(session.waitForCursor({43, 9})) << session.screen();
            session.typeText("2");
            session.sendKeys({"Enter"});
            ASSERT_TRUE(session.waitForTextAt(3, 11, "Alpha")) << session.screen();
        } else {
            session.sendKeys({"F1"});
            ASSERT_TRUE(typeNewPlayer(session, "Lost", 4)) << session.screen();
        }
        session.sendKeys({"Enter"});
        const FileErrorSeen seen =
            waitForFileError(session, "File Lost In Directory", c.update ? "BSKTUPD1" : "BSKTADD");
        ASSERT_EQ(seen.status, 1) << session.screen();
        EXPECT_TRUE(seen.message && seen.step) << session.screen();
        if (c.deleted) {
            EXPECT_EQ(test::namesIn(dir.path()), std::vector<std::string>{});
        } else {
            EXPECT_EQ(test::fileText(file), original);
        }
    }
}

// The control-record write of an Add fails (the second pwrite of the run): the player record
// written just before is taken back, so the next run neither lists nor counts it.
TEST(OutsideFaults, AFailedControlRecordWriteLeavesNoOrphanPlayer) {
    test::TempDir dir;
    const fs::path file = dir / "BSKTBALL.DAT";
    writePlayers(file, {"Kept"});
    const std::string original = test::fileText(file);
    {
        const std::vector<std::string> failSecondWrite = {"strace",
                                                          "-f",
                                                          "-qq",
                                                          "-o",
                                                          "/dev/null",
                                                          "-e",
                                                          "trace=pwrite64",
                                                          "-e",
                                                          "inject=pwrite64:error=EIO:when=2"};
        // LeakSanitizer cannot run under ptrace.
        TmuxSession session(dir.path(), {}, {withoutLeakCheck()}, failSecondWrite);
        ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
        session.sendKeys({"F1"});
        ASSERT_TRUE(typeNewPlayer(session, "Orphan", 3)) << session.screen();
        session.sendKeys({"Enter"});
        const FileErrorSeen seen = waitForFileError(session, "Illegal I/O Request", "BUMPMAX");
        ASSERT_EQ(seen.status, 1) << session.screen();
        EXPECT_TRUE(seen.message && seen.step) << session.screen();
    }
    EXPECT_EQ(test::fileText(file), original);

    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
    ASSERT_NO_FATAL_FAILURE(startIdListReport(session, "ids.txt"));
    ASSERT_TRUE(reportsMenuSays(session, "")) << session.screen();
    const std::string report = test::fileText(dir / "ids.txt");
    EXPECT_NE(report.find("Kept"), std::string::npos);
    EXPECT_EQ(report.find("Orphan"), std::string::npos);
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
    session.sendKeys({"F1"});
    ASSERT_TRUE(addPlayer(session, "Next", 3)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 2)) << session.screen();
    session.sendKeys({"Escape"});
    ASSERT_EQ(session.waitForExit(), 0) << session.screen();
}

// A terminal that cannot place the cursor, and no terminal at all: exit 2 and one line.
TEST(OutsideFaults, AnUnusableTerminalIsRefusedWithOneLine) {
    test::TempDir dir;
    {
        TmuxSession session(dir.path(), {}, {"TERM=dumb"});
        ASSERT_EQ(session.waitForExit(), 2) << session.screen();
        const std::vector<std::string> rows = session.lines();
        ASSERT_GE(rows.size(), 2u) << session.screen();
        EXPECT_EQ(rows[0], "bsktball: terminal type \"dumb\" has no cursor addressing")
            << session.screen();
        EXPECT_EQ(rows[1], "EXIT:2") << session.screen();
    }
    EXPECT_EQ(test::namesIn(dir.path()), std::vector<std::string>{});

    const CommandResult noTerminal = runCommand({BSKTBALL_BINARY});
    EXPECT_EQ(noTerminal.status, 2);
    EXPECT_EQ(noTerminal.output, "bsktball: standard input and output must be a terminal\n");
}

// A destination typed with letters beyond ASCII names the file in the locale's character set;
// a destination too long for the message line is shown cut with an ellipsis.
TEST(OutsideFaults, DestinationNamesAreTheUsersLettersAndACutIsMarked) {
    test::TempDir dir;
    writePlayers(dir / "BSKTBALL.DAT", {"Alpha"});
    TmuxSession session(dir.path());
    ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
    ASSERT_NO_FATAL_FAILURE(startIdListReport(session, "café_ü.txt"));
    ASSERT_TRUE(reportsMenuSays(session, "")) << session.screen();
    EXPECT_EQ(test::namesIn(dir.path()), (std::vector<std::string>{"BSKTBALL.DAT", "café_ü.txt"}));
    EXPECT_NE(test::fileText(dir / "café_ü.txt").find("Alpha"), std::string::npos);

    session.sendKeys({"Escape"});
    ASSERT_TRUE(mainMenuShows(session, 1)) << session.screen();
    ASSERT_NO_FATAL_FAILURE(startIdListReport(session, "nodir/abcdefghij.txt"));
    ASSERT_TRUE(reportsMenuSays(
        session, "Cannot open report destination nodir/abcdefg...: No such file or directory."))
        << session.screen();
    leaveFromReportsMenu(session, 1);
}

}  // namespace
}  // namespace bsk::e2e
