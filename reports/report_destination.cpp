/*
 * Turns a destination text into a sink that takes the report's bytes. openReportDestination trims
 * the name, destinationKind sorts it into discard, spooler or file, and the matching sink is
 * built, with a file refused when it names the data file. The caller writes any number of times
 * and then calls close, which is where a spooler's exit status and a late file error come to
 * light. Failures in opening, writing or closing are thrown as ReportOutputError, with a text that
 * destinationMessage keeps within one message line.
 */
#include "reports/report_destination.h"

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/unique_fd.h"
#include "screen/cp437.h"

extern char** environ;

namespace bsk {

namespace {

// The longest message that destinationMessage returns, in bytes.
constexpr std::size_t kMessageWidth = 75;

std::string systemError(int error) {
    return std::strerror(error);
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        // Only the ASCII letters change ('p', 112, becomes 'P', 80). Other bytes, such as code
        // page 437 letters, stay as they are whatever the locale.
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 32);
    }
    return upper;
}

// Writes all of bytes to fd, going on after short counts; returns 0 or the errno.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // An interrupted call has written nothing, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes no bytes is reported as a full disk, because trying again could loop
        // forever.
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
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
    FileSink(UniqueFd fd, std::string destination)
        : fd_(std::move(fd)), destination_(std::move(destination)) {}

    void write(std::string_view bytes) override {
        if (const int error = writeAll(fd_.get(), bytes); error != 0) {
            throw ReportOutputError(destinationMessage(
                "Cannot write report destination ", destination_, ": " + systemError(error) + "."));
        }
    }

    void close() override {
        // Some file systems report a failed write only when the file is closed, so this result
        // counts as much as that of a write.
        if (const int error = fd_.close(); error != 0) {
            throw ReportOutputError(destinationMessage(
                "Cannot close report destination ", destination_, ": " + systemError(error) + "."));
        }
    }

  private:
    UniqueFd fd_;
    std::string destination_;
};

// SIGPIPE ignored while this lives, so that a spooler that has gone away gives EPIPE instead
// of ending the program.
class SigpipeIgnored {
  public:
    SigpipeIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    SigpipeIgnored(const SigpipeIgnored&) = delete;
    SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

  private:
    struct sigaction previous_ {};
};

struct Spooler {
    std::string name;  // lp or lpr
    std::string path;
};

// stat follows symbolic links, so a link to a program counts. The regular file test is needed
// because directories usually pass the X_OK test too.
bool isExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// lp on PATH, or lpr where there is no lp.
std::optional<Spooler> findSpooler() {
    const char* pathVariable = std::getenv("PATH");
    const std::string_view searchPath = pathVariable != nullptr ? pathVariable : "/usr/bin:/bin";
    // The whole path is searched for lp before lpr is looked for at all, so an lp in the last
    // directory wins over an lpr in the first.
    for (const std::string_view name : {"lp", "lpr"}) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = searchPath.find(':', start);
            // In the last entry end is npos, and substr cuts the oversized length to what is left.
            // An empty entry, as in "/bin::/usr/bin", stands for the current directory.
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

// The report converted to UTF-8, piped to the spooler's standard input. Line ends and form
// feeds pass as they are; every other byte becomes its code page 437 character.
class SpoolerSink : public ReportSink {
  public:
    SpoolerSink(const Spooler& spooler, std::string destination)
        : spooler_(spooler), destination_(std::move(destination)) {
        // Runs after the members have their initial values. If it throws, the destructor does not
        // run, which leaves no child behind because child_ is set only after the last possible
        // throw.
        start();
    }
    // Destroyed without close(): the run was abandoned, so the spooler is stopped before it
    // sees the end of its input and submits a partial report.
    ~SpoolerSink() override {
        // The test matters: after finish child_ is -1, and kill with -1 would signal every process
        // this user may signal.
        if (child_ > 0) ::kill(child_, SIGTERM);
        finish();
    }

    void write(std::string_view bytes) override {
        converted_.clear();
        cp437::appendUtf8(converted_, bytes, cp437::LineControls::Kept);
        int error;
        {
            const SigpipeIgnored guard;
            // writeAll hands the errno back as a value, so it survives the guard's destructor,
            // which makes a system call of its own.
            error = writeAll(fd_.get(), converted_);
        }
        if (error == 0) return;
        // A spooler that has ended early says more by its exit status than the broken pipe.
        if (error == EPIPE) {
            const int status = finish();
            if (!exitedCleanly(status)) throw ReportOutputError(failureMessage(status));
        }
        // Also reached on EPIPE when the spooler exited with status 0: it stopped reading before
        // the end, so the report did not arrive whole.
        throw ReportOutputError(destinationMessage("Cannot write to " + spooler_.name + " for ",
                                                   destination_, " (" + systemError(error) + ")."));
    }

    void close() override {
        // Closing the pipe gives the spooler its end of input, and the wait then lasts until it
        // has exited. As child_ is -1 afterwards, the destructor sends no signal.
        const int status = finish();
        if (!exitedCleanly(status)) throw ReportOutputError(failureMessage(status));
    }

  private:
    void start() {
        int pipeEnds[2];
        // Both ends close on exec. If the spooler inherited the write end, it would hold its own
        // input open and never see the end of it. The copy that dup2 makes on standard input does
        // not carry the flag.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw startFailure(errno);
        // The parent's read end lasts only for this function. Were it kept open, writing to a
        // spooler that has ended would fill the pipe and block instead of failing with EPIPE.
        const UniqueFd readEnd(pipeEnds[0]);
        UniqueFd writeEnd(pipeEnds[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
        // The spooler's own remarks would land on the full-screen display.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        // The child starts with no signal blocked, whatever this process blocks. The same set,
        // with SIGPIPE added, then names the signals put back to their default action, since an
        // ignored signal would stay ignored across the exec.
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // Without these flags posix_spawn would not apply the mask and the defaults set above.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> arguments{spooler_.name};
        if (spooler_.name == "lp") arguments.emplace_back("-s");  // no "request id is" line
        // Filled only once arguments is complete, because the pointers lead into its strings and a
        // growing vector would move them. The null pointer ends the list, as exec requires.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        pid_t child = -1;
        // posix_spawn returns its error number instead of setting errno, so error goes into the
        // message.
        const int error = ::posix_spawn(&child, spooler_.path.c_str(), &actions, &attributes,
                                        argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) throw startFailure(error);
        child_ = child;
        fd_ = std::move(writeEnd);
    }

    // Closes the pipe and reaps the spooler; its wait status, or 0 when already reaped.
    int finish() noexcept {
        // The pipe must be closed before the wait: a spooler still reading would wait for more
        // input while this process waits for it to exit.
        fd_.reset();
        if (child_ > 0) {
            int status = 0;
            pid_t reaped;
            do {
                reaped = ::waitpid(child_, &status, 0);
            } while (reaped < 0 && errno == EINTR);
            child_ = -1;
            // Kept so that a later call, such as the destructor's after a failed write, returns
            // the same status without waiting again. -1 marks a failed waitpid.
            waitStatus_ = reaped < 0 ? -1 : status;
        }
        return waitStatus_;
    }

    static bool exitedCleanly(int status) {
        // The -1 of a failed wait is ruled out first, since the W macros have meaning only for a
        // real wait status.
        return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ReportOutputError startFailure(int error) const {
        return ReportOutputError(destinationMessage("Cannot start " + spooler_.name + " for ",
                                                    destination_,
                                                    " (" + systemError(error) + ")."));
    }

    // Meant for a status that exitedCleanly has refused. Exit status 1 from lp for PRN reads
    // "Print spooler lp failed with status 1 for PRN."
    std::string failureMessage(int status) const {
        std::string how = status < 0 ? "was lost"
                          : WIFSIGNALED(status)
                              ? "ended by signal " + std::to_string(WTERMSIG(status))
                              : "failed with status " + std::to_string(WEXITSTATUS(status));
        return destinationMessage("Print spooler " + spooler_.name + " " + how + " for ",
                                  destination_, ".");
    }

    Spooler spooler_;
    std::string destination_;
    std::string converted_;
    // The spooler's process while it has not been reaped, otherwise -1.
    pid_t child_ = -1;
    UniqueFd fd_;
    int waitStatus_ = 0;
};

// The destination names the file that the program takes for its data file: the same file by
// any name, or a name that differs from it only in case in the data file's directory (such a
// file would be found as the data file on a later start).
bool namesDataFile(const std::string& destination, const DataFile& dataFile) {
    namespace fs = std::filesystem;
    // Catches an existing file under another path or link. The tests that follow are for a name
    // that may not exist yet.
    if (dataFile.isSameFile(destination)) return true;
    if (!dataFile.isOpen()) return false;
    const fs::path path(destination);
    if (::strcasecmp(path.filename().c_str(), kDataFileName) != 0) return false;
    // A bare file name has an empty parent path, which equivalent could not look up, so "." takes
    // its place on both sides.
    fs::path directory = path.parent_path();
    if (directory.empty()) directory = ".";
    fs::path dataDirectory = dataFile.path().parent_path();
    if (dataDirectory.empty()) dataDirectory = ".";
    std::error_code ignored;
    // With an error code equivalent does not throw. A directory that cannot be examined gives
    // false, and the open that follows then reports its own error.
    return fs::equivalent(directory, dataDirectory, ignored);
}

std::unique_ptr<ReportSink> openFile(const std::string& destination, const DataFile& dataFile) {
    // open takes a C string and would stop at the zero byte, creating a file under a shortened
    // name.
    if (destination.find('\0') != std::string::npos) {
        throw ReportOutputError(destinationMessage("Cannot open report destination ", destination,
                                                   ": " + systemError(EINVAL) + "."));
    }
    // Checked before the open: O_TRUNC would already have emptied the data file.
    if (namesDataFile(destination, dataFile)) {
        throw ReportOutputError(
            destinationMessage("Report destination ", destination, " is the data file; refused."));
    }
    UniqueFd fd(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        throw ReportOutputError(destinationMessage("Cannot open report destination ", destination,
                                                   ": " + systemError(errno) + "."));
    }
    return std::make_unique<FileSink>(std::move(fd), destination);
}

}  // namespace

// Leading blanks are kept, and text of blanks alone becomes empty. The result is a view into text,
// not a copy.
std::string_view withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

DestinationKind destinationKind(std::string_view destination) {
    std::string name = upperCase(destination);
    // Just one colon is dropped: "prn:" is the spooler, while "PRN::" is left as "PRN:" and counts
    // as a file name. LPT4 is a file name too.
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name == "PRN" || name == "LPT1" || name == "LPT2" || name == "LPT3") {
        return DestinationKind::Spooler;
    }
    if (name == "NUL") return DestinationKind::Discard;
    return DestinationKind::File;
}

std::unique_ptr<ReportSink> openReportDestination(std::string_view destination,
                                                  const DataFile& dataFile) {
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
    return openFile(name, dataFile);
}

std::string destinationMessage(std::string_view before, std::string_view destination,
                               std::string_view after) {
    const std::size_t fixed = before.size() + after.size();
    // Only the destination is shortened, so that the words around it stay whole. "Report
    // destination " and " is the data file; refused." take 19 + 27 = 46 bytes, which leaves 29 for
    // the name.
    if (fixed + destination.size() > kMessageWidth) {
        destination = destination.substr(0, fixed < kMessageWidth ? kMessageWidth - fixed : 0);
    }
    std::string message;
    message.reserve(fixed + destination.size());
    message.append(before).append(destination).append(after);
    // Takes effect when the fixed words alone are longer than the limit; the destination is then
    // already empty.
    if (message.size() > kMessageWidth) message.resize(kMessageWidth);
    return message;
}

}  // namespace bsk
