#include "core/reports/report_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_path.h"
#include "support/statistics_report_fixture.h"
#include "support/test_env.h"

namespace bsk::test {
namespace {

namespace fs = std::filesystem;

// A data file in a temporary directory, which is also the current directory, and a directory
// of fake spoolers that stands alone on PATH.
class DestinationTest : public ::testing::Test {
  protected:
    DestinationTest() : inDirectory_(env.dir.path()), path_(bin.path().string()) {
        env.comm.openOrCreate();
        dataBytes_ = fileBytes(env.dataPath());
    }

    // A spooler that keeps its arguments in <name>.args and its input in <name>.input, then
    // exits with status.
    void fakeSpooler(const std::string& name, int status = 0) {
        const fs::path script = bin / name;
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$@\" > \"${0%/*}/" << name << ".args\"\n"
                              << "/bin/cat > \"${0%/*}/" << name << ".input\"\n"
                              << "exit " << status << "\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // Everything through one sink, closed.
    void print(std::string_view destination, std::string_view bytes) {
        std::unique_ptr<ReportSink> sink = openReportDestination(destination, env.comm.file());
        sink->write(bytes);
        sink->close();
    }

    std::string failure(std::string_view destination, std::string_view bytes = "x\r\n\f") {
        try {
            print(destination, bytes);
        } catch (const ReportOutputError& error) {
            return error.what();
        }
        return "no failure";
    }

    void expectDataFileUnchanged() { EXPECT_EQ(fileBytes(env.dataPath()), dataBytes_); }

    TestEnv env;
    TempDir bin;

  private:
    CurrentDirectory inDirectory_;
    ScopedPath path_;
    std::vector<std::uint8_t> dataBytes_;
};

TEST(DestinationKindTest, PrinterNamesNulAndFiles) {
    struct Case {
        std::string_view text;
        DestinationKind kind;
    };
    const Case cases[] = {
        {"PRN", DestinationKind::Spooler},     {"PRN:", DestinationKind::Spooler},
        {"prn:", DestinationKind::Spooler},    {"Lpt1", DestinationKind::Spooler},
        {"LPT2:", DestinationKind::Spooler},   {"lpt3:", DestinationKind::Spooler},
        {"NUL", DestinationKind::Discard},     {"nul:", DestinationKind::Discard},
        {"LPT4", DestinationKind::File},       {"PRN::", DestinationKind::File},
        {" PRN", DestinationKind::File},       {"NULL", DestinationKind::File},
        {"PRN.TXT", DestinationKind::File},    {"COM1:", DestinationKind::File},
        {"report.txt", DestinationKind::File}, {":", DestinationKind::File},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(destinationKind(c.text), c.kind) << c.text;
    }
}

TEST(DestinationMessageTest, FitsTheMessageLine) {
    const std::string shortOne = destinationMessage("Cannot open ", "A.TXT", ": gone.");
    EXPECT_EQ(shortOne, "Cannot open A.TXT: gone.");
    const std::string before = "Cannot open report destination ";
    const std::string after = ": No such file or directory.";
    const std::string cut = destinationMessage(before, std::string(20, 'd'), after);
    EXPECT_EQ(cut,
              before + std::string(75 - before.size() - after.size() - 3, 'd') + "..." + after);
    // Exactly as long as the line: not cut.
    const std::string full = destinationMessage(before, std::string(16, 'd'), after);
    EXPECT_EQ(full, before + std::string(16, 'd') + after);
    EXPECT_EQ(destinationMessage(std::string(80, 'b'), "D", "").size(), 75u);
}

TEST_F(DestinationTest, FileHoldsTheBytesAsTheyAre) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    print("codes.txt           ", all);
    EXPECT_EQ(fileText(env.dir / "codes.txt"), all);
}

TEST_F(DestinationTest, FileIsReplaced) {
    std::ofstream(env.dir / "old.txt") << "a much longer earlier report";
    print("old.txt", "new\r\n");
    EXPECT_EQ(fileText(env.dir / "old.txt"), "new\r\n");
}

TEST_F(DestinationTest, NulDiscardsAndCreatesNothing) {
    fakeSpooler("lp");
    for (const std::string_view name : {"NUL", "nul:", "NUL                 ", "Nul:  "}) {
        print(name, "report\r\n\f");
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(env.dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{kDataFileName});
    EXPECT_FALSE(fs::exists(bin / "lp.input"));
}

TEST_F(DestinationTest, PrinterNamesGoToLpAsUtf8) {
    fakeSpooler("lp");
    fakeSpooler("lpr");
    // 0x82 e acute, 0xCD double line, 0x01 smiling face; line ends and form feeds stay.
    const std::string report =
        "A\x82\xCD\x01 z\r\n\x0C"
        "B\r\n\x0C";
    const std::string expected =
        "A\u00E9\u2550\u263A z\r\n\x0C"
        "B\r\n\x0C";
    for (const std::string_view name : {"PRN:", "PRN", "prn:", "LPT1", "lpt2:", "LPT3 "}) {
        fs::remove(bin / "lp.input");
        print(name, report);
        EXPECT_EQ(fileText(bin / "lp.input"), expected) << name;
        EXPECT_EQ(fileText(bin / "lp.args"), "-s\n") << name;
    }
    EXPECT_FALSE(fs::exists(bin / "lpr.input"));
}

TEST_F(DestinationTest, LprWhereThereIsNoLp) {
    fakeSpooler("lpr");
    print("PRN:", "report\r\n\x0C");
    EXPECT_EQ(fileText(bin / "lpr.input"), "report\r\n\x0C");
    EXPECT_EQ(fileText(bin / "lpr.args"), "\n");  // no arguments
}

TEST_F(DestinationTest, ManyChunksReachTheSpoolerWhole) {
    fakeSpooler("lp");
    std::string report;
    for (int line = 0; line < 20000; ++line) report += std::to_string(line) + " \xC4\xC4\r\n";
    std::unique_ptr<ReportSink> sink = openReportDestination("PRN", env.comm.file());
    for (std::size_t at = 0; at < report.size(); at += 65536) sink->write(report.substr(at, 65536));
    sink->close();
    std::string expected;
    for (int line = 0; line < 20000; ++line) {
        expected += std::to_string(line) + " \u2500\u2500\r\n";
    }
    EXPECT_EQ(fileText(bin / "lp.input"), expected);
}

// A run that is abandoned (a FILE ERROR or a failing read part way) must not print what it
// has sent so far: the spooler is stopped before it sees the end of its input.
TEST_F(DestinationTest, AnAbandonedSpoolerJobIsNotSubmitted) {
    const fs::path script = bin / "lp";
    std::ofstream(script)
        << "#!/bin/sh\n"
        << "/bin/cat > \"${0%/*}/job.part\" && /bin/mv \"${0%/*}/job.part\" \"${0%/*}/job\"\n";
    fs::permissions(script, fs::perms::owner_all);
    {
        std::unique_ptr<ReportSink> sink = openReportDestination("PRN", env.comm.file());
        sink->write("page one\r\n");
    }  // destroyed without close, as ReportFile::discard does
    EXPECT_FALSE(fs::exists(bin / "job"));

    print("PRN", "whole\r\n\f");  // a closed run is submitted
    EXPECT_EQ(fileText(bin / "job"), "whole\r\n\f");
}

TEST_F(DestinationTest, SpoolerFailuresAreReported) {
    fakeSpooler("lp", 3);
    EXPECT_EQ(failure("PRN:"), "Print spooler lp failed with status 3 for PRN:.");
}

// The first line that a failing spooler writes to its standard error ends the message, cut
// to the message line and with no control byte left in it.
TEST_F(DestinationTest, SpoolerFailuresEndWithTheFirstLineOfItsStandardError) {
    const std::string longLine(100, 'e');
    const struct {
        const char* name;
        std::string remarks;  // printf's format, to standard error
        int status;
        std::string message;
    } cases[] = {
        {"no default destination", "lp: Error - No default destination.\\n", 1,
         "lp failed with status 1 for PRN:: lp: Error - No default destination."},
        {"first line only", "lp: first\\nlp: second\\n", 2,
         "lp failed with status 2 for PRN:: lp: first"},
        {"no line end", "lp: no end", 1, "lp failed with status 1 for PRN:: lp: no end"},
        {"control bytes", "lp: \\033[2J\\007\\tbad\\r\\n", 1,
         "lp failed with status 1 for PRN:: lp: ?[2J??bad"},
        {"bytes above ASCII", "lp: \\303\\251\\233\\n", 1,
         "lp failed with status 1 for PRN:: lp: ???"},
        {"cut", longLine + "\\n", 1,
         "lp failed with status 1 for PRN:: " + longLine.substr(0, 38) + "..."},
        {"nothing written", "", 4, "Print spooler lp failed with status 4 for PRN:."},
        {"blank line", "  \\nlp: second\\n", 5, "Print spooler lp failed with status 5 for PRN:."},
        {"written, but no failure", "lp: a remark\\n", 0, "no failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path script = bin / "lp";
        std::ofstream(script) << "#!/bin/sh\n/bin/cat > /dev/null\nprintf '" << c.remarks
                              << "' >&2\nexit " << c.status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        const std::string message = failure("PRN:");
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 75u);
    }
}

// A spooler that writes much to its standard error before it reads its input is not stalled
// by it, and a process it leaves behind holding the pipe open is not waited for.
TEST_F(DestinationTest, SpoolerStandardErrorNeverStallsTheReport) {
    const fs::path script = bin / "lp";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "i=0; while [ $i -lt 2000 ]; do "
                          << "echo 'lp: a long remark to fill the pipe, again and again' >&2; "
                          << "i=$((i+1)); done\n"
                          << "/bin/cat > \"${0%/*}/lp.input\"\n"
                          << "/bin/sleep 3 >&2 &\n"
                          << "exit 1\n";
    fs::permissions(script, fs::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(failure("PRN:", std::string(1 << 20, 'x')),
              "lp failed with status 1 for PRN:: lp: a long remark to fill the pipe, ag...");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(fs::file_size(bin / "lp.input"), std::size_t{1} << 20);
}

TEST_F(DestinationTest, SpoolerThatCannotStart) {
    const fs::path script = bin / "lp";
    std::ofstream(script) << "\x7F\x01 not a program";
    fs::permissions(script, fs::perms::owner_all);
    EXPECT_EQ(failure("LPT2:"), "Cannot start lp for LPT2: (Exec format error).");
}

TEST_F(DestinationTest, SpoolerThatStopsReadingDoesNotEndTheProgram) {
    // As for the whole run of the program: a closed pipe is a write error.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const fs::path script = bin / "lp";
    std::ofstream(script) << "#!/bin/sh\nexit 2\n";
    fs::permissions(script, fs::perms::owner_all);
    // Far more than a pipe holds, so the writes meet the closed pipe.
    EXPECT_EQ(failure("LPT1", std::string(4 << 20, 'x')),
              "Print spooler lp failed with status 2 for LPT1.");
    std::signal(SIGPIPE, previous);
}

TEST_F(DestinationTest, MissingSpooler) {
    EXPECT_EQ(failure("prn"), "No print spooler (lp or lpr) found for prn.");
}

TEST_F(DestinationTest, FileFailuresNameTheDestination) {
    fs::create_directory(env.dir / "adir");
    struct Case {
        std::string_view destination;
        std::string_view message;
    };
    const Case cases[] = {
        {"nodir/report.txt",
         "Cannot open report destination nodir/report.txt: No such file or directory."},
        {"adir", "Cannot open report destination adir: Is a directory."},
        {"/dev/full", "Cannot write report destination /dev/full: No space left on device."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failure(c.destination), c.message);
        EXPECT_LE(c.message.size(), 75u);
    }
    EXPECT_FALSE(fs::exists(env.dir / "nodir"));
}

// Never waited on and never the screen: a FIFO (with or without a reader), a socket and a
// terminal are refused; the memory devices that take writes are not.
TEST_F(DestinationTest, WhatIsNotAFileOrPrinterIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((env.dir / "fifo").c_str(), 0600), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (env.dir / "sock").string();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> refused = {"fifo", "sock"};
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    refused.push_back(::ptsname(terminal));
    for (const std::string& name : refused) {
        EXPECT_EQ(failure(name),
                  "Report destination " + name + " is not a file or printer; refused.");
    }
    ::close(terminal);
    ::close(socketFd);
    for (const char* name : {"/dev/null", "/dev/zero"}) {
        EXPECT_EQ(failure(name), "no failure") << name;
    }
}

// The typed code page 437 letters become the path's letters in the locale's character set.
TEST_F(DestinationTest, APathIsConvertedToTheLocaleCharacterSet) {
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    print("caf\x82_\x81.txt", "report\r\n");
    // A destination given in the locale's character set (the command line's) is the path.
    std::unique_ptr<ReportSink> sink =
        openReportDestination("na\u00EFve.txt", env.comm.file(), DestinationText::Local);
    sink->write("given\r\n");
    sink->close();
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(fileText(env.dir / "caf\u00E9_\u00FC.txt"), "report\r\n");
    EXPECT_EQ(fileText(env.dir / "na\u00EFve.txt"), "given\r\n");
}

TEST_F(DestinationTest, DataFileByAnyNameIsRefused) {
    fs::create_hard_link(env.dataPath(), env.dir / "HARD.DAT");
    fs::create_symlink(kDataFileName, env.dir / "link.dat");
    fs::create_directory(env.dir / "sub");
    for (const std::string_view name : {"BSKTBALL.DAT", "bsktball.dat", "./BSKTBALL.DAT",
                                        "HARD.DAT", "link.dat", "sub/../Bsktball.Dat"}) {
        EXPECT_EQ(failure(name, std::string(100, 'x')),
                  "Report destination " + std::string(name) + " is the data file; refused.");
        expectDataFileUnchanged();
    }
    EXPECT_FALSE(fs::exists(env.dir / "bsktball.dat"));
    // The same name elsewhere is an ordinary file.
    print("sub/bsktball.dat", "r\r\n");
    EXPECT_EQ(fileText(env.dir / "sub" / "bsktball.dat"), "r\r\n");
}

// The backup and the game log files beside the data file, by their names in any case, a hard
// link, a symbolic link (one to a file not there yet too) and a path through another folder.
TEST_F(DestinationTest, TheBackupAndTheGameLogByAnyNameAreRefused) {
    { std::ofstream(env.dir / "BSKTBALL.BAK") << "the backup"; }
    fs::create_hard_link(env.dir / "BSKTBALL.BAK", env.dir / "hard.bak");
    fs::create_symlink("BSKTBALL.BAK", env.dir / "link.bak");
    fs::create_symlink("bsktball.db", env.dir / "log.link");
    fs::create_directory(env.dir / "sub");
    const struct {
        std::string_view name;
        std::string_view what;
    } cases[] = {
        {"BSKTBALL.BAK", "the data file's backup"},
        {"bsktball.bak", "the data file's backup"},
        {"hard.bak", "the data file's backup"},
        {"link.bak", "the data file's backup"},
        {"sub/../Bsktball.Bak", "the data file's backup"},
        {"BSKTBALL.DB", "the game log"},
        {"log.link", "the game log"},
        {"bsktball.db.bak", "the game log's backup"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure(c.name), "Report destination " + std::string(c.name) + " is " +
                                       std::string(c.what) + "; refused.");
        EXPECT_EQ(fileText(env.dir / "BSKTBALL.BAK"), "the backup");
        expectDataFileUnchanged();
    }
    EXPECT_FALSE(fs::exists(env.dir / "bsktball.db"));
    EXPECT_FALSE(fs::exists(env.dir / "bsktball.db.bak"));
    print("sub/BSKTBALL.BAK", "r\r\n");  // elsewhere, an ordinary file
    EXPECT_EQ(fileText(env.dir / "sub" / "BSKTBALL.BAK"), "r\r\n");
}

}  // namespace
}  // namespace bsk::test
