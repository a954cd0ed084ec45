#pragma once
// Faults for the running program: libfiu's POSIX preload switched on from outside while the
// program runs, file size limits, small or read-only file systems, and a look at the data file
// afterwards.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/player_record.h"
#include "support/temp_dir.h"
#include "tmux_session.h"

namespace bsk::e2e {

// libfiu's POSIX preload wraps malloc, and a program built with AddressSanitizer crashes
// under it before main; such builds leave the injected faults to the plain build.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPreloadFaultsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPreloadFaultsWork = false;
#else
inline constexpr bool kPreloadFaultsWork = true;
#endif
#else
inline constexpr bool kPreloadFaultsWork = true;
#endif
// AddressSanitizer reserves terabytes of address space for its shadow memory and keeps freed
// blocks in quarantine, so a limit on the address space stops such a build before main and its
// peak memory is not the program's: those measures are the plain build's.
inline constexpr bool kMemoryLimitsWork = kPreloadFaultsWork;
inline constexpr const char* kNoPreloadFaults =
    "libfiu's POSIX preload crashes a program built with AddressSanitizer; these faults run on "
    "the plain build";

// The environment entry that leaves LeakSanitizer out of a program run under ptrace (strace),
// where it cannot run, keeping the caller's other sanitizer options; other builds ignore it.
std::string withoutLeakCheck();

// Throws std::runtime_error naming the tool when fiu-run or fiu-ctrl cannot be found.
void requireFaultTools();

// The program started under fiu-run with the POSIX wrappers loaded and remote control on a
// private path; failpoints are switched on in the running program with fiu-ctrl.
class FaultInjector {
  public:
    FaultInjector();
    // Launcher words for TmuxSession.
    std::vector<std::string> launcher() const;
    // Makes every later call behind failpoint (for example "posix/io/rw/pwrite") fail with
    // errno error. Throws when fiu-ctrl cannot reach the program.
    void fail(int pid, std::string_view failpoint, int error) const;

  private:
    test::TempDir dir_;
    std::string controlBase_;
};

// Launcher words that start the program with a file size limit of bytes.
std::vector<std::string> fileSizeLimit(std::uintmax_t bytes);

// A tmpfs of the given size mounted on directory (created here), unmounted at the end.
// mounted() is false, with the reason in why(), where this process may not mount.
class SmallTmpfs {
  public:
    SmallTmpfs(std::filesystem::path directory, std::uintmax_t bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return directory_; }
    // Remounts with a new size; false when that fails.
    bool resize(std::uintmax_t bytes);

  private:
    std::filesystem::path directory_;
    bool mounted_ = false;
    std::string why_;
};

// Makes a directory (and what is in it) unwritable even for root: a read-only bind mount of
// the directory on itself, or else the immutable attribute on the directory and its data
// file. done() is false, with the reasons in why(), when neither works here.
class ReadOnlyPlace {
  public:
    explicit ReadOnlyPlace(std::filesystem::path directory);
    ~ReadOnlyPlace();
    ReadOnlyPlace(const ReadOnlyPlace&) = delete;
    ReadOnlyPlace& operator=(const ReadOnlyPlace&) = delete;
    bool done() const { return bound_ || !immutable_.empty(); }
    const std::string& why() const { return why_; }

  private:
    std::filesystem::path directory_;
    bool bound_ = false;
    std::vector<std::filesystem::path> immutable_;
    std::string why_;
};

// What a data file's bytes (test::fileText) say.
// NextRecord of the file's control record, or nothing when there is no whole record 1.
std::optional<std::int16_t> nextRecordOf(const std::string& bytes);
// The LastName of each whole record from 2 up to (not including) the end record, without
// the trailing blanks that the form stores.
std::vector<std::string> lastNames(const std::string& bytes, std::int16_t endRecord);

// The pane row (1-based), or empty.
std::string rowOf(const std::vector<std::string>& rows, int row);

// The main menu's record count line for count players.
std::string recordCountLine(int count);

// A record number as the forms show it, right-aligned in 5 columns.
std::string idText(int id);

// Waits for the main menu showing count players.
bool mainMenuShows(const TmuxSession& session, int count);

// On the Add screen: waits for a fresh form for id and types lastName into it. False when a
// step does not come, or the program has ended first.
bool typeNewPlayer(TmuxSession& session, std::string_view lastName, int id);
// After Enter on the Add screen: waits for "ADD complete.", or the end of the program.
bool addConfirmed(const TmuxSession& session);

// On the Add screen: waits for a fresh form for id, types lastName, presses Enter and waits
// for "ADD complete.". False when a step does not come, or the program has ended first. The
// caller presses F1 for the next form.
bool addPlayer(TmuxSession& session, std::string_view lastName, int id);

// The FILE ERROR screen after the program has ended: its message and step, and the status.
struct FileErrorSeen {
    std::optional<int> status;
    bool message = false;
    bool step = false;
};
FileErrorSeen waitForFileError(const TmuxSession& session, std::string_view message,
                               std::string_view step);

}  // namespace bsk::e2e
