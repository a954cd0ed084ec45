// The built program printing to a real print server: each report is sent to PRN: through the
// Team Selection Screen, goes through the spooler (lp) to a private CUPS server whose default
// printer is a PDF printer, and comes out as a PDF with one page per page of the report (the
// same report printed to a file shows how many form feeds, so pages, it has).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "print_server.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "support/test_env.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::milliseconds kPrintTimeout = 20s;

// Enough players, on two teams, for reports of several pages.
std::vector<test::PlayerData> roster() {
    std::vector<test::PlayerData> players;
    for (int number = 1; number <= 70; ++number) {
        test::PlayerData player;
        player.lastName = "PLAYER" + std::to_string(number);
        player.firstName = "Sam";
        player.team = number % 2 == 0 ? "Hawks" : "Eagles";
        for (std::string* text : {&player.lastName, &player.firstName, &player.team}) {
            text->resize(20, ' ');
        }
        player.comments = std::string(78, ' ');
        player.games = static_cast<std::int16_t>(number % 20 + 1);
        player.ftAttempts = static_cast<std::int16_t>(number * 2);
        player.ftMade = static_cast<std::int16_t>(number);
        player.fgAttempts = static_cast<std::int16_t>(number * 3);
        player.fgMade = static_cast<std::int16_t>(number);
        player.assists = static_cast<std::int16_t>(number % 7);
        players.push_back(player);
    }
    return players;
}

// The modification times of the PDFs in a directory, by name.
std::map<fs::path, fs::file_time_type> pdfFiles(const fs::path& directory) {
    std::map<fs::path, fs::file_time_type> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (entry.path().extension() == ".pdf") files[entry.path()] = entry.last_write_time();
    }
    return files;
}

int pdfPages(const fs::path& pdf) {
    const CommandResult info = runCommand({"pdfinfo", pdf.string()});
    const std::size_t at = info.output.find("\nPages:");
    if (info.status != 0 || at == std::string::npos) return -1;
    return std::atoi(info.output.c_str() + at + 7);
}

// The PDFs that are new or changed since before, once at least one is there and pdfinfo reads
// each (or when timeout has passed).
std::vector<fs::path> newPdfs(const fs::path& directory,
                              const std::map<fs::path, fs::file_time_type>& before,
                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::vector<fs::path> written;
        for (const auto& [path, time] : pdfFiles(directory)) {
            const auto old = before.find(path);
            if (old == before.end() || old->second != time) written.push_back(path);
        }
        const bool readable =
            !written.empty() && std::all_of(written.begin(), written.end(),
                                            [](const fs::path& pdf) { return pdfPages(pdf) > 0; });
        if (readable || std::chrono::steady_clock::now() >= deadline) return written;
        std::this_thread::sleep_for(100ms);
    }
}

class PrintingEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeDataFile(dir / "BSKTBALL.DAT", roster());
        // The spooler prints to the server's default printer, not to one named here.
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }

    static void chooseReport(TmuxSession& session, std::string_view key) {
        ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu")) << session.screen();
        session.sendKeys({key});
        ASSERT_TRUE(session.waitForTextAt(2, 29, "Team Selection Screen")) << session.screen();
        ASSERT_TRUE(session.waitForTextAt(12, 47, "PRN:")) << session.screen();
    }

    // The REPORTS Menu back, with no message: the report was written (or handed to lp).
    static void expectMenuWithoutMessage(TmuxSession& session) {
        ASSERT_TRUE(session.waitForTextAt(2, 34, "REPORTS Menu", kPrintTimeout))
            << session.screen();
        const std::vector<std::string> rows = session.lines();
        EXPECT_TRUE(rows.size() < 22 || rows[21].empty()) << session.screen();
    }

    test::TempDir dir;
    test::TempDir home;  // the program's HOME: no lp options of the user's own
};

TEST_F(PrintingEndToEnd, EachReportToPrnComesOutOfThePdfPrinterWithOnePagePerFormFeed) {
    PrintServer server;
    const fs::path output = PrintServer::outputDirectory();

    TmuxSession session(dir.path(), {},
                        {"CUPS_SERVER=" + server.socket(), "HOME=" + home.path().string()});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
    session.sendKeys({"F4"});

    int mostPages = 0;
    for (const char* key : {"F1", "F2", "F3", "F4"}) {
        SCOPED_TRACE(key);
        // To a file first, for the number of pages.
        ASSERT_NO_FATAL_FAILURE(chooseReport(session, key));
        session.sendKeys({"Tab", "C-End"});
        session.typeText("report.txt");
        ASSERT_TRUE(session.waitForTextAt(12, 47, "report.txt")) << session.screen();
        session.sendKeys({"Enter"});
        ASSERT_NO_FATAL_FAILURE(expectMenuWithoutMessage(session));
        const std::string report = test::fileText(dir / "report.txt");
        const auto formFeeds = static_cast<int>(std::count(report.begin(), report.end(), '\f'));
        ASSERT_GT(formFeeds, 0);
        mostPages = std::max(mostPages, formFeeds);

        // Then to PRN:, the field's own text.
        const std::map<fs::path, fs::file_time_type> before = pdfFiles(output);
        ASSERT_NO_FATAL_FAILURE(chooseReport(session, key));
        session.sendKeys({"Enter"});
        ASSERT_NO_FATAL_FAILURE(expectMenuWithoutMessage(session));
        ASSERT_TRUE(server.waitUntilIdle(kPrintTimeout)) << server.log();

        // The queue is empty once the backend has ended; the PDF may still be on its way to
        // the output directory, so it is waited for too.
        const std::vector<fs::path> written = newPdfs(output, before, kPrintTimeout);
        ASSERT_EQ(written.size(), 1u) << "no new PDF in " << output << "\n" << server.log();
        EXPECT_EQ(pdfPages(written.front()), formFeeds) << written.front();
        fs::remove(written.front());
    }
    // The fixture makes reports of several pages, so that a page break is printed too.
    EXPECT_GT(mostPages, 1);

    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();
}

}  // namespace
}  // namespace bsk::e2e
