// The program as it is installed: `cmake --install` of the build puts the binary, the man page
// and the documentation (with the pictures the README shows, its copyright file and changelog)
// under the GNU directories, and the Debian package that CPack makes holds them with
// dependencies found from the binary, passes lintian without an error, and runs unpacked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/data_file_builder.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {
namespace {

namespace fs = std::filesystem;

// What the package or the installation holds, relative to the prefix.
const fs::path kBinary = fs::path(BSKTBALL_INSTALL_BINDIR) / "bsktball";
const fs::path kManPage = fs::path(BSKTBALL_INSTALL_MANDIR) / "man1" / "bsktball.1.gz";
const fs::path kDocDir = BSKTBALL_INSTALL_DOCDIR;
const fs::path kReadme = kDocDir / "README.md";
const fs::path kSourceDoc = fs::path(BSKTBALL_SOURCE_DIR) / "doc";

// The files the installation must hold, the source each copies (empty: the binary), and
// whether it is installed compressed with gzip.
struct InstalledFile {
    fs::path path;
    fs::path source;
    bool gzipped = false;
};
std::vector<InstalledFile> installedFiles() {
    std::vector<InstalledFile> files{
        {kBinary, {}},
        {kManPage, kSourceDoc / "bsktball.1", true},
        {kReadme, fs::path(BSKTBALL_SOURCE_DIR) / "README.md"},
        {kDocDir / "copyright", kSourceDoc / "copyright"},
        {kDocDir / "changelog.gz", kSourceDoc / "changelog", true},
        {kDocDir / "doc" / "season-page.png", kSourceDoc / "season-page.png"},
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceDoc / "screens")) {
        if (entry.path().extension() != ".png") continue;
        files.push_back({kDocDir / "doc" / "screens" / entry.path().filename(), entry.path()});
    }
    const fs::path samples = fs::path(BSKTBALL_SOURCE_DIR) / "samples";
    if (fs::is_directory(samples)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(samples)) {
            if (!entry.is_regular_file()) continue;
            files.push_back({fs::path(BSKTBALL_INSTALL_DOCDIR) / "samples" /
                                 fs::relative(entry.path(), samples),
                             entry.path()});
        }
    }
    return files;
}

// An installed file as its source reads: uncompressed when it is installed compressed.
std::string installedText(const fs::path& path, const InstalledFile& file) {
    if (!file.gzipped) return test::fileText(path);
    const CommandResult unpacked = runCommand({"gzip", "-d", "-c", path.string()});
    EXPECT_EQ(unpacked.status, 0) << path;
    return unpacked.output;
}

// Every file of an installation under root (the prefix): each is there and has its source's
// contents, and every picture or file that the installed README links to by a relative path
// is there beside it.
void expectInstalledFiles(const fs::path& root) {
    for (const InstalledFile& file : installedFiles()) {
        SCOPED_TRACE(file.path.string());
        ASSERT_TRUE(fs::is_regular_file(root / file.path));
        if (!file.source.empty()) {
            EXPECT_EQ(installedText(root / file.path, file), test::fileText(file.source));
        }
    }
    const std::string readme = test::fileText(root / kReadme);
    const std::regex link(R"(\]\(([^)#:\s]+)\))");
    int links = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), link);
         it != std::sregex_iterator(); ++it, ++links) {
        EXPECT_TRUE(fs::is_regular_file(root / kDocDir / (*it)[1].str()))
            << (*it)[1] << " is linked from the installed README but not installed";
    }
    EXPECT_GE(links, 5) << "the README's pictures";
}

// Starts the program found under the prefix in a fresh directory: the main menu comes up, ESC
// ends it with status 0.
void expectRunsToTheMainMenu(const fs::path& binary) {
    test::TempDir work;
    TmuxSession session(work.path(), {}, {}, {}, binary);
    ASSERT_TRUE(session.waitForTextAt(2, 34, "MENU Screen")) << session.screen();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitForExit(), std::optional<int>(0)) << session.screen();
    EXPECT_TRUE(fs::exists(work / "BSKTBALL.DAT"));
}

TEST(Installation, PutsTheProgramManPageAndDocumentationUnderThePrefix) {
    test::TempDir prefix;
    const CommandResult installed = runCommand(
        {BSKTBALL_CMAKE_COMMAND, "--install", BSKTBALL_BUILD_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(installed.status, 0) << installed.output;
    expectInstalledFiles(prefix.path());
    EXPECT_EQ(kManPage.parent_path().parent_path().filename(), "man");
    EXPECT_NE(fs::status(prefix / kBinary).permissions() & fs::perms::owner_exec, fs::perms::none);
    expectRunsToTheMainMenu(prefix / kBinary);
}

// The man page's source with roff's escaped hyphens as hyphens, so that "\\-\\-team" reads
// "--team".
std::string manPageText() {
    std::string text = test::fileText(fs::path(BSKTBALL_SOURCE_DIR) / "doc" / "bsktball.1");
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
        text.replace(at, 2, "-");
    }
    return text;
}

TEST(ManPage, NamesEveryCommandAndOptionThatTheProgramsHelpLists) {
    const CommandResult help = runCommand({BSKTBALL_BINARY, "--help"});
    ASSERT_EQ(help.status, 0) << help.output;
    std::set<std::string> names;
    const std::regex option(R"((^|[\s,|\[])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[2]);
    }
    // Each command is a line of its own below "Commands:", indented by two blanks.
    const std::regex command(R"(\n  ([a-z]+) )");
    const std::size_t commands = help.output.find("Commands:");
    ASSERT_NE(commands, std::string::npos) << help.output;
    for (auto it = std::sregex_iterator(help.output.begin() + static_cast<long>(commands),
                                        help.output.end(), command);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1]);
    }
    ASSERT_GT(names.size(), 10u) << help.output;
    const std::string page = manPageText();
    for (const std::string& name : names) {
        EXPECT_NE(page.find(name), std::string::npos) << name << " is not in the man page";
    }
}

TEST(DebianPackage, HoldsTheInstalledFilesWithLibraryDependenciesAndRunsUnpacked) {
    test::TempDir out;
    const CommandResult packed =
        runCommand({BSKTBALL_CPACK_COMMAND, "-G", "DEB", "--config",
                    std::string(BSKTBALL_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_EQ(packed.status, 0) << packed.output;
    std::vector<fs::path> packages;
    for (const fs::directory_entry& entry : fs::directory_iterator(out.path())) {
        if (entry.path().extension() == ".deb") packages.push_back(entry.path());
    }
    ASSERT_EQ(packages.size(), 1u) << packed.output;
    const std::string package = packages.front().string();

    // The listing names each file as ./usr/...; every installed file is there.
    const CommandResult listing = runCommand({"dpkg-deb", "-c", package});
    ASSERT_EQ(listing.status, 0) << listing.output;
    for (const InstalledFile& file : installedFiles()) {
        const std::string entry = " ./usr/" + file.path.generic_string() + "\n";
        EXPECT_NE(listing.output.find(entry), std::string::npos) << entry << listing.output;
    }

    // Depends comes from the binary's libraries: the C library and ncurses at least.
    const CommandResult depends = runCommand({"dpkg-deb", "-f", package, "Depends"});
    ASSERT_EQ(depends.status, 0) << depends.output;
    EXPECT_NE(depends.output.find("libc6 (>="), std::string::npos) << depends.output;
    EXPECT_NE(depends.output.find("libncursesw6 (>="), std::string::npos) << depends.output;
    const CommandResult name = runCommand({"dpkg-deb", "-f", package, "Package"});
    EXPECT_EQ(name.output, "bsktball\n");

    // Debian's own checks of the package: no error (E:) among what lintian finds.
    const CommandResult lint = runCommand({"lintian", "--fail-on", "error", package});
    EXPECT_EQ(lint.status, 0) << lint.output;
    EXPECT_EQ(lint.output.find("E: "), std::string::npos) << lint.output;

    test::TempDir root;
    const CommandResult unpacked = runCommand({"dpkg-deb", "-x", package, root.path()});
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    expectInstalledFiles(root / "usr");
    expectRunsToTheMainMenu(root / "usr" / kBinary);
}

}  // namespace
}  // namespace bsk::e2e
