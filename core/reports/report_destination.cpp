#include "core/reports/report_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/cp437.h"
#include "base/termination.h"
#include "base/unique_fd.h"
#include "base/write_all.h"
#include "core/data/backup_file.h"

extern char** environ;

namespace bsk {

namespace {

constexpr std::size_t kMessageWidth = 75;
constexpr std::string_view kCutMark = "...";
// How often a wait for a destination or a spooler looks at the termination signals.
// How long a spooler told to stop (SIGTERM) may take before it is killed.
constexpr auto kSpoolerStopGrace = std::chrono::milliseconds(400);

std::string systemError(int error) {
    return std::strerror(error);
}

// "report destination" or "export destination", for the messages.
std::string destinationWords(DestinationUse use, bool capital = false) {
    std::string words = use == DestinationUse::Export ? "export destination" : "report destination";
    if (capital) words.front() = static_cast<char>(words.front() - 'a' + 'A');
    return words;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
    }
    return upper;
}

// The report goes nowhere.
class DiscardSink : public ReportSink {
  public:
    void write(std::string_view) override {}
    void close() override {}
};

// The report bytes as they are, code page 437, into a file.
class FileSink : public ReportSink {
  public:
    FileSink(UniqueFd fd, std::string destination, DestinationUse use)
        : fd_(std::move(fd)), destination_(std::move(destination)), use_(use) {}

    void write(std::string_view bytes) override {
        if (const int error = writeAll(fd_.get(), bytes); error != 0) {
            throw ReportOutputError(
                destinationMessage("Cannot write " + destinationWords(use_) + " ", destination_,
                                   ": " + systemError(error) + "."));
        }
    }

    void close() override {
        if (const int error = fd_.close(); error != 0) {
            throw ReportOutputError(
                destinationMessage("Cannot close " + destinationWords(use_) + " ", destination_,
                                   ": " + systemError(error) + "."));
        }
    }

  private:
    UniqueFd fd_;
    std::string destination_;
    DestinationUse use_;
};

struct Spooler {
    std::string name;  // lp or lpr
    std::string path;
};

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// lp on PATH, or lpr where there is no lp.
std::optional<Spooler> findSpooler() {
    const char* pathVariable = std::getenv("PATH");
    const std::string_view searchPath = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
    for (const std::string_view name : {"lp", "lpr"}) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = searchPath.find(':', start);
            const std::string_view directory = searchPath.substr(start, end - start);
            const std::string candidate =
                (std::filesystem::path(directory.empty() ? std::string_view(".") : directory) /
                 name)
                    .string();
            if (isExecutableFile(candidate)) return Spooler{std::string(name), candidate};
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    return std::nullopt;
}

// What the spooler writes to its standard error, read from a pipe without waiting: its first
// line is kept (printable ASCII only, other bytes shown as '?', so that nothing the spooler
// writes acts on the display) to tell why it failed; the rest is read and dropped, so that
// the spooler never stalls on a full pipe.
class SpoolerRemarks {
  public:
    // The pipe's read end; its write end is for the spooler.
    void watch(UniqueFd readEnd) {
        fd_ = std::move(readEnd);
        ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
    }
    int fd() const { return fd_.get(); }

    // Reads what is there; false once the spooler's side has ended (the pipe is closed then).
    bool drain() {
        std::array<char, 4096> chunk;
        while (fd_.valid()) {
            const ssize_t got = ::read(fd_.get(), chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (got <= 0) {
                fd_.reset();
                break;
            }
            keep(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        }
        return false;
    }

    // The first line as shown: trailing blanks removed.
    std::string firstLine() const { return std::string(withoutTrailingBlanks(line_)); }

  private:
    void keep(std::string_view bytes) {
        for (const char byte : bytes) {
            if (lineEnded_) return;
            if (byte == '\n') {
                lineEnded_ = true;
                return;
            }
            if (byte == '\r' || line_.size() >= kLongestKept) continue;
            const bool printable = byte >= 0x20 && byte < 0x7F;
            line_.push_back(printable ? byte : '?');
        }
    }

    // More than a message line can show, so that the cut is marked.
    static constexpr std::size_t kLongestKept = 2 * kMessageWidth;
    UniqueFd fd_;
    std::string line_;
    bool lineEnded_ = false;
};

// The report converted to UTF-8, piped to the spooler's standard input. The report's own line
// ends and form feeds pass as they are; every other byte, a control byte of a stored text
// too, becomes its code page 437 character.
class SpoolerSink : public ReportSink {
  public:
    SpoolerSink(const Spooler& spooler, std::string destination)
        : spooler_(spooler), destination_(std::move(destination)) {
        start();
    }
    // Destroyed without close(): the run was abandoned, so the spooler is stopped before it
    // sees the end of its input and submits a partial report.
    ~SpoolerSink() override { stop(); }

    void write(std::string_view bytes) override {
        converted_.clear();
        cp437::appendUtf8(converted_, bytes, cp437::LineControls::Kept);
        send();
    }

    bool convertsToUtf8() const override { return true; }

    void writeReport(std::string_view bytes, std::span<const std::uint32_t> ownControls) override {
        converted_.clear();
        cp437::appendUtf8Keeping(converted_, bytes, ownControls);
        send();
    }

    void close() override {
        const int status = finish();
        if (!exitedCleanly(status)) throw ReportOutputError(failureMessage(status));
    }

  private:
    // Pipes converted_ to the spooler.
    void send() {
        // SIGPIPE is ignored for the whole run: a spooler that has gone away gives EPIPE.
        int error = 0;
        WatchedInput remarks{remarks_.fd(), [this] { return remarks_.drain(); }};
        try {
            error = writeAll(fd_.get(), converted_, &remarks);
        } catch (const TerminationRequested&) {
            stop();
            throw;
        }
        if (error == 0) return;
        // A spooler that has ended early says more by its exit status than the broken pipe.
        if (error == EPIPE) {
            const int status = finish();
            if (!exitedCleanly(status)) throw ReportOutputError(failureMessage(status));
        }
        throw ReportOutputError(destinationMessage("Cannot write to " + spooler_.name + " for ",
                                                   destination_, " (" + systemError(error) + ")."));
    }

    void start() {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw startFailure(errno);
        const UniqueFd readEnd(pipeEnds[0]);
        UniqueFd writeEnd(pipeEnds[1]);
        // Its standard error comes back through a pipe of its own, never to the display.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw startFailure(errno);
        UniqueFd remarksRead(pipeEnds[0]);
        const UniqueFd remarksWrite(pipeEnds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
        // The spooler's own output would land on the full-screen display.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, remarksWrite.get(), STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        sigaddset(&signals, SIGXFSZ);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // A process group of its own, so that stopping it stops what it started too.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

        std::vector<std::string> arguments{spooler_.name};
        if (spooler_.name == "lp") arguments.emplace_back("-s");  // no "request id is" line
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        pid_t child = -1;
        const int error = ::posix_spawn(&child, spooler_.path.c_str(), &actions, &attributes,
                                        argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) throw startFailure(error);
        child_ = child;
        fd_ = std::move(writeEnd);
        remarks_.watch(std::move(remarksRead));
        // Our end only: a spooler that stops reading is waited for in slices (writeAll).
        ::fcntl(fd_.get(), F_SETFL, ::fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
    }

    void closePipe() noexcept { fd_.reset(); }

    // Reaps the spooler if it has ended; true when it is gone.
    bool reaped() noexcept {
        if (child_ <= 0) return true;
        int status = 0;
        const pid_t result = ::waitpid(child_, &status, WNOHANG);
        if (result == 0 || (result < 0 && errno == EINTR)) return false;
        child_ = -1;
        waitStatus_ = result < 0 ? -1 : status;
        return true;
    }

    // Closes the pipe and waits for the spooler to end; its wait status, or 0 when already
    // reaped. A termination signal stops the spooler and ends the wait (TerminationRequested).
    int finish() {
        closePipe();
        int pause = 1;
        while (!reaped()) {
            if (pendingTerminationSignal() != 0) {
                stop();
                throwIfTerminationRequested();
            }
            pollfd remarks{remarks_.fd(), POLLIN, 0};
            if (::poll(&remarks, 1, pause) > 0) remarks_.drain();
            pause = std::min(pause * 2, 50);
        }
        // What it wrote before it ended; a process it left behind holding the pipe open is
        // not waited for.
        remarks_.drain();
        return waitStatus_;
    }

    // Ends the spooler and its process group before it sees the end of its input: SIGTERM,
    // and SIGKILL for whatever is still there after a short grace. The spooler is reaped
    // last, so that its group id cannot be taken by another process meanwhile.
    void stop() noexcept {
        if (child_ <= 0) {
            closePipe();
            return;
        }
        // Told to stop before its input ends, so that it never takes a partial job for whole.
        ::kill(-child_, SIGTERM);
        closePipe();
        const auto deadline = std::chrono::steady_clock::now() + kSpoolerStopGrace;
        while (!ended() && std::chrono::steady_clock::now() < deadline) ::poll(nullptr, 0, 5);
        ::kill(-child_, SIGKILL);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        waitStatus_ = status;
    }

    // True when the spooler has ended (it is left to be reaped).
    bool ended() const noexcept {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) !=
                   0 ||
               info.si_pid != 0;
    }

    static bool exitedCleanly(int status) {
        return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ReportOutputError startFailure(int error) const {
        return ReportOutputError(destinationMessage("Cannot start " + spooler_.name + " for ",
                                                    destination_,
                                                    " (" + systemError(error) + ")."));
    }

    // How the spooler ended, and the first line it wrote to its standard error when there is
    // one, that line cut (and marked "...") to fit the message line.
    std::string failureMessage(int status) const {
        std::string how = status < 0 ? "was lost"
                          : WIFSIGNALED(status)
                              ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "failed with status " + std::to_string(WEXITSTATUS(status));
        const std::string reason = remarks_.firstLine();
        if (reason.empty()) {
            return destinationMessage("Print spooler " + spooler_.name + " " + how + " for ",
                                      destination_, ".");
        }
        return destinationMessage(spooler_.name + " " + how + " for " + destination_ + ": ", reason,
                                  "");
    }

    Spooler spooler_;
    std::string destination_;
    std::string converted_;
    pid_t child_ = -1;
    UniqueFd fd_;
    SpoolerRemarks remarks_;
    int waitStatus_ = 0;
};

// The program's own files beside the data file, which no output may replace: the data file,
// its backup, the game log and the game log's backup.
struct ProgramFile {
    std::string_view name;
    std::string_view what;
};
constexpr std::array<ProgramFile, 4> kProgramFiles{{
    {kDataFileName, "the data file"},
    {kBackupFileName, "the data file's backup"},
    {"BSKTBALL.DB", "the game log"},
    {"BSKTBALL.DB.BAK", "the game log's backup"},
}};

const ProgramFile* programFileNamed(std::string_view name) {
    for (const ProgramFile& file : kProgramFiles) {
        if (name.size() == file.name.size() &&
            ::strncasecmp(name.data(), file.name.data(), name.size()) == 0) {
            return &file;
        }
    }
    return nullptr;
}

// The path that an open of path creates or writes: symbolic links of the last part followed
// (a link to a file not there yet too), as far as the system follows them.
std::filesystem::path openedPath(std::filesystem::path path) {
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The program's file that the destination names: one of them by any name (the same file, by
// device and inode), or a name that differs from one only in case in the data file's
// directory (such a file would be found as the data file on a later start). Null when none.
const ProgramFile* programFileAt(const std::string& destination, const DataFile& dataFile) {
    namespace fs = std::filesystem;
    if (dataFile.isSameFile(destination)) return &kProgramFiles[0];
    fs::path directory = dataFile.directory();
    if (directory.empty()) directory = ".";
    std::error_code ignored;
    const fs::path opened = openedPath(destination);
    if (const ProgramFile* named = programFileNamed(opened.filename().string())) {
        const fs::path parent = opened.parent_path().empty() ? "." : opened.parent_path();
        if (fs::equivalent(parent, directory, ignored)) return named;
    }
    struct stat destinationStatus {};
    if (::stat(destination.c_str(), &destinationStatus) != 0) return nullptr;
    fs::directory_iterator entries(directory, ignored);
    for (; entries != fs::directory_iterator(); entries.increment(ignored)) {
        const fs::path& entry = entries->path();
        const ProgramFile* named = programFileNamed(entry.filename().string());
        struct stat entryStatus {};
        if (named != nullptr && ::stat(entry.c_str(), &entryStatus) == 0 &&
            entryStatus.st_dev == destinationStatus.st_dev &&
            entryStatus.st_ino == destinationStatus.st_ino) {
            return named;
        }
    }
    return nullptr;
}

// The destination's code page 437 text as a path in the locale's character set.
std::string localPath(std::string_view destination) {
    std::string path;
    std::mbstate_t state{};
    char character[MB_LEN_MAX];
    for (const char byte : destination) {
        const auto code = static_cast<std::uint8_t>(byte);
        if (code < 0x80) {
            path.push_back(byte);
            continue;
        }
        const std::size_t length =
            std::wcrtomb(character, static_cast<wchar_t>(cp437::toUnicode(code)), &state);
        if (length == static_cast<std::size_t>(-1)) {
            // A letter the locale's character set does not have: no such path can be made.
            throw ReportOutputError(destinationMessage(
                "Cannot open report destination ", destination, ": " + systemError(EILSEQ) + "."));
        }
        path.append(character, length);
    }
    return path;
}

// A destination that a report can be written to without reaching the screen or waiting for
// a reader: a regular file, a printer (parallel or USB) or one of the memory devices that
// take writes (null, zero, full). Terminals, FIFOs, sockets and other devices are not.
bool acceptedDestination(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return true;
    if (!S_ISCHR(status.st_mode)) return false;
    const unsigned int major = major(status.st_rdev);
    const unsigned int minor = minor(status.st_rdev);
    constexpr unsigned int kMemoryDevices = 1, kParallelPrinters = 6, kUsbPrinters = 180;
    if (major == kMemoryDevices) return minor == 3 || minor == 5 || minor == 7;
    return major == kParallelPrinters || (major == kUsbPrinters && minor < 16);
}

}  // namespace

void refuseProgramFile(const std::string& path, std::string_view destination,
                       const DataFile& dataFile, DestinationUse use) {
    if (const ProgramFile* own = programFileAt(path, dataFile)) {
        throw ReportOutputError(destinationMessage(destinationWords(use, true) + " ", destination,
                                                   " is " + std::string(own->what) + "; refused."));
    }
}

namespace {

ReportOutputError refusal(std::string_view destination, DestinationUse use) {
    return ReportOutputError(destinationMessage(destinationWords(use, true) + " ", destination,
                                                " is not a file or printer; refused."));
}

std::unique_ptr<ReportSink> openFile(const std::string& destination, const DataFile& dataFile,
                                     DestinationText text, DestinationUse use) {
    const std::string cannotOpen = "Cannot open " + destinationWords(use) + " ";
    if (destination.find('\0') != std::string::npos) {
        throw ReportOutputError(
            destinationMessage(cannotOpen, destination, ": " + systemError(EINVAL) + "."));
    }
    const std::string path = text == DestinationText::Cp437 ? localPath(destination) : destination;
    // Checked before the open: O_TRUNC would already have emptied the file.
    refuseProgramFile(path, destination, dataFile, use);
    // What is there already is looked at first, so that a FIFO without a reader gets the
    // refusal rather than the open's complaint; directories are left to the open.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode) &&
        !acceptedDestination(existing)) {
        throw refusal(destination, use);
    }
    // Never waited on: opened without blocking and checked again (the name may have changed
    // meanwhile), then set back to blocking writes.
    UniqueFd fd(::open(path.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        throw ReportOutputError(
            destinationMessage(cannotOpen, destination, ": " + systemError(errno) + "."));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !acceptedDestination(opened) || ::isatty(fd.get())) {
        throw refusal(destination, use);
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return std::make_unique<FileSink>(std::move(fd), destination, use);
}

}  // namespace

DestinationKind destinationKind(std::string_view destination) {
    std::string name = upperCase(destination);
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name == "PRN" || name == "LPT1" || name == "LPT2" || name == "LPT3") {
        return DestinationKind::Spooler;
    }
    if (name == "NUL") return DestinationKind::Discard;
    return DestinationKind::File;
}

std::unique_ptr<ReportSink> openReportDestination(std::string_view destination,
                                                  const DataFile& dataFile, DestinationText text,
                                                  DestinationUse use) {
    const std::string name(withoutTrailingBlanks(destination));
    switch (destinationKind(name)) {
        case DestinationKind::Discard:
            return std::make_unique<DiscardSink>();
        case DestinationKind::Spooler: {
            const std::optional<Spooler> spooler = findSpooler();
            if (!spooler) {
                throw ReportOutputError(
                    destinationMessage("No print spooler (lp or lpr) found for ", name, "."));
            }
            return std::make_unique<SpoolerSink>(*spooler, name);
        }
        case DestinationKind::File:
            break;
    }
    return openFile(name, dataFile, text, use);
}

std::string destinationMessage(std::string_view before, std::string_view destination,
                               std::string_view after) {
    const std::size_t fixed = before.size() + after.size();
    std::string_view cutMark;
    if (fixed + destination.size() > kMessageWidth) {
        // Marked, so that the part shown is not taken for another path.
        cutMark = kCutMark;
        const std::size_t room =
            fixed + cutMark.size() < kMessageWidth ? kMessageWidth - fixed - cutMark.size() : 0;
        destination = destination.substr(0, room);
    }
    std::string message;
    message.reserve(fixed + destination.size() + cutMark.size());
    message.append(before).append(destination).append(cutMark).append(after);
    if (message.size() > kMessageWidth) message.resize(kMessageWidth);
    return message;
}

}  // namespace bsk
