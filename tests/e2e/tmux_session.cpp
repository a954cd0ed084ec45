/*
 * Runs a program in a detached tmux session and observes it from outside through short-lived tmux
 * commands. The constructor writes a configuration and a start script into work_, then starts a
 * server on socket_ whose pane runs that script. Input goes in through send-keys; screen, cursor
 * and modes come back as text that is parsed here, and the waits poll that text until a deadline.
 * The exit status takes another path: the pane's shell writes it to a file in work_, which
 * waitForExit reads.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "child_environment.h"

namespace bsk::e2e {

namespace {

constexpr std::chrono::milliseconds kPollInterval = 20ms;
// Each server holds this single session, so a fixed name can serve as the -t target of the
// commands below.
constexpr const char* kSessionName = "bsktball";
// Shared by the start script and fixedClockEnvironment, so programs started either way see the
// same moment. Without a leading @, libfaketime holds the clock still instead of letting it run
// on.
constexpr const char* kFixedTime = "2026-03-14 09:26:53";

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        // An empty PATH entry means the current directory: "/opt/bin::/bin" splits into
        // "/opt/bin", "" and "/bin", and the middle one is searched as ".".
        if (directory.empty()) directory = ".";
        if (access((std::filesystem::path(directory) / tool).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Single quotes for the fixed start command; the paths come from the build and mkdtemp.
std::string quoted(const std::string& text) {
    // Between single quotes the shell treats nothing as special except the closing quote, so
    // refusing that one character is enough to pass the rest through literally. The same limit
    // holds for launcher words, program arguments and environment values.
    if (text.find('\'') != std::string::npos) {
        throw std::runtime_error("path with a quote cannot be used: " + text);
    }
    return "'" + text + "'";
}

// Blank lines are kept and a final newline adds no element: "a\n\nb\n" gives "a", "" and "b".
// Index plus one is therefore the row number on the screen.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) result.push_back(line);
    return result;
}

// The kernel keeps this list per thread; naming the pid twice reads the main thread's children. If
// the process is gone the stream fails to open and the result is empty.
std::vector<int> childrenOf(int pid) {
    std::vector<int> result;
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    int child = 0;
    while (in >> child) result.push_back(child);
    return result;
}

// Empty when the process has already gone, which matches no program name.
std::string commandName(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

// Spawns the command, collects stdout and stderr through one pipe until end of file, then reaps
// the child. It throws only when the command cannot be started; a command that fails is reported
// through status. The arguments must hold at least the command's name.
CommandResult runCommand(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: the write end has to be duplicated
    // onto stdout and stderr before the original descriptor is closed.
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // A command that tries to read gets end of file at once instead of waiting on the test
    // runner's own input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // A modifiable copy, because the argument vector consists of char* while the parameter is
    // const.
    std::vector<std::string> argumentTexts = arguments;
    // Without the variable that makes tmux refuse to start inside another tmux, and without
    // NO_COLOR (tests ask for it).
    std::vector<std::string> environment = childEnvironment({"TMUX", "NO_COLOR"});
    std::vector<char*> argv = pointers(argumentTexts);
    std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    const int spawnError =
        posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Reading reports end of file only when no write end is left open. If the parent kept its own,
    // the loop below would wait forever after the child had ended.
    close(pipeEnds[1]);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawnError != 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + arguments.front() + ": " +
                                 std::strerror(spawnError));
    }

    CommandResult result;
    char chunk[4096];
    for (;;) {
        // The pipe is drained before waitpid: a child with more output than the pipe holds would
        // block in its write and not exit. An interrupted read is tried again.
        const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0) {
            result.output.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal is given as a shell gives it: SIGKILL, signal 9, becomes 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

static std::filesystem::path fakeTimeLibrary() {
    // Debian's libfaketime, under the machine's multiarch directory.
    std::error_code error;
    // Looks one directory level down, as in /usr/lib/x86_64-linux-gnu/faketime, and takes the
    // first match. With the error argument an unreadable /usr/lib gives an empty loop instead of
    // an exception, so the plain path is still tried.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
        const std::filesystem::path candidate = entry.path() / "faketime" / "libfaketime.so.1";
        if (std::filesystem::exists(candidate, error)) return candidate;
    }
    const std::filesystem::path plain = "/usr/lib/faketime/libfaketime.so.1";
    if (std::filesystem::exists(plain, error)) return plain;
    throw std::runtime_error(
        "libfaketime is not installed; the end-to-end tests need it (scripts/test.sh installs "
        "the faketime package)");
}

// Throws when libfaketime is not found, as fakeTimeLibrary does.
std::vector<std::string> fixedClockEnvironment() {
    return {"LD_PRELOAD=" + fakeTimeLibrary().string(), std::string("FAKETIME=") + kFixedTime,
            "FAKETIME_DONT_FAKE_MONOTONIC=1"};
}

void requireTools() {
    if (!onPath("tmux")) {
        throw std::runtime_error(
            "tmux is not installed; the end-to-end tests need it (scripts/test.sh installs it)");
    }
    // Called for its exception; the path itself is looked up again where it is needed.
    fakeTimeLibrary();
}

// Returns once tmux has created the session, which can be before the program has drawn anything,
// so callers wait for expected text first. socket_ is built from work_ and relies on work_ being
// declared before it in the class.
TmuxSession::TmuxSession(const std::filesystem::path& startDirectory, TerminalSize size,
                         const std::vector<std::string>& environment,
                         const std::vector<std::string>& launcher,
                         const std::filesystem::path& program,
                         const std::vector<std::string>& programArguments)
    : startDirectory_(startDirectory),
      program_(program),
      socket_((work_ / "tmux.socket").string()) {
    requireTools();
    const std::filesystem::path config = work_ / "tmux.conf";
    {
        // The inner block closes the stream, so the whole text is in the file before tmux reads
        // it.
        std::ofstream out(config);
        // The pane stays after the program ends, so its last screen can be read; no status
        // line, so the pane is the whole window.
        out << "set -g remain-on-exit on\n"
               "set -g status off\n"
               "set -g default-shell /bin/sh\n";
        if (!out) throw std::runtime_error("cannot write " + config.string());
    }
    // waitForExit builds the same path, so the two names must stay equal.
    const std::string exitFile = (work_ / "exit-status").string();
    // The program is started by a script of the session's own: it preloads libfaketime with
    // the clock frozen (the faketime wrapper would leave a semaphore behind whenever the
    // program is killed) and exports the extra environment entries, which tmux itself would
    // override for PATH. A launcher (fiu-run, prlimit) runs the script, and what it preloads
    // is kept.
    const std::filesystem::path startScript = work_ / "start.sh";
    {
        std::ofstream out(startScript);
        // The :+ form adds the old value and a space only when LD_PRELOAD is already set and not
        // empty. A launcher that preloads /a.so thus yields "/a.so" followed by the libfaketime
        // path.
        out << "LD_PRELOAD=\"${LD_PRELOAD:+$LD_PRELOAD }\"" << quoted(fakeTimeLibrary().string())
            << "\n"
               "FAKETIME="
            << quoted(kFixedTime)
            << "\n"
               "FAKETIME_DONT_FAKE_MONOTONIC=1\n"
               "export LD_PRELOAD FAKETIME FAKETIME_DONT_FAKE_MONOTONIC\n";
        for (const std::string& entry : environment) {
            // Splits at the first equals sign, so a value may contain more of them: "A=b=c" is
            // written as export A='b=c'.
            const std::size_t equals = entry.find('=');
            if (equals == std::string::npos || equals == 0) {
                throw std::runtime_error("environment entry without a name: " + entry);
            }
            out << "export " << entry.substr(0, equals) << '=' << quoted(entry.substr(equals + 1))
                << '\n';
        }
        // With exec the program takes over the script's process, so its exit status, or the signal
        // that ended it, reaches the pane's shell directly.
        out << "exec " << quoted(program_.string());
        for (const std::string& argument : programArguments) out << ' ' << quoted(argument);
        out << '\n';
        if (!out) throw std::runtime_error("cannot write " + startScript.string());
    }
    std::string launcherWords;
    // Each word brings its own trailing space, so without a launcher the command simply begins
    // with /bin/sh.
    for (const std::string& word : launcher) launcherWords += quoted(word) + ' ';
    // The status is saved in s first because the next echo would overwrite $?. It goes to the file
    // for waitForExit and to the pane for a reader. The final sleep keeps a process on the pane's
    // terminal, so its modes can still be queried after the program has ended.
    const std::string command = launcherWords + "/bin/sh " + quoted(startScript.string()) +
                                "; s=$?; echo EXIT:$s > " + quoted(exitFile) +
                                "; echo EXIT:$s; exec sleep infinity";
    // With -f tmux reads this configuration in place of the user's. No client is attached to give
    // a size, so -x and -y set it.
    std::vector<std::string> arguments{"tmux",        "-S", socket_, "-f",        config.string(),
                                       "new-session", "-d", "-s",    kSessionName};
    arguments.insert(arguments.end(), {"-x", std::to_string(size.columns), "-y",
                                       std::to_string(size.rows), "-c", startDirectory_.string()});
    arguments.push_back(command);
    const CommandResult started = runCommand(arguments);
    if (started.status != 0) {
        throw std::runtime_error("tmux new-session failed: " + started.output);
    }
}

TmuxSession::~TmuxSession() {
    // The program ends before the server, so that no test leaves it running.
    try {
        // programPid throws when the server no longer answers; the catch keeps that from leaving
        // the destructor, which would terminate the whole test process.
        if (const std::optional<int> pid = programPid()) {
            ::kill(*pid, SIGKILL);
            waitForExit(1s);
        }
    } catch (const std::exception&) {
    }
    // Unchecked, because a server that is already gone is no failure here.
    tmux({"kill-server"});
}

// Returns the result whatever the status is; callers that need success use tmuxChecked.
CommandResult TmuxSession::tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
    return runCommand(arguments);
}

CommandResult TmuxSession::tmuxChecked(std::vector<std::string> arguments) const {
    // Copied before the move below, which leaves arguments without usable content for the message.
    const std::string what = arguments.front();
    CommandResult result = tmux(std::move(arguments));
    if (result.status != 0) throw std::runtime_error("tmux " + what + " failed: " + result.output);
    return result;
}

// A word that tmux does not know as a key name is sent as its plain characters.
void TmuxSession::sendKeys(std::initializer_list<std::string_view> keyNames) {
    std::vector<std::string> arguments{"send-keys", "-t", kSessionName};
    for (std::string_view name : keyNames) arguments.emplace_back(name);
    tmuxChecked(arguments);
}

// With -l tmux looks up no key names, so "Enter" is typed as five letters.
void TmuxSession::typeText(std::string_view text) {
    tmuxChecked({"send-keys", "-t", kSessionName, "-l", std::string(text)});
}

void TmuxSession::sendKeyList(const std::vector<std::string>& keyNames) {
    std::vector<std::string> arguments{"send-keys", "-t", kSessionName};
    arguments.insert(arguments.end(), keyNames.begin(), keyNames.end());
    tmuxChecked(arguments);
}

void TmuxSession::sendBytes(std::string_view bytes) {
    std::vector<std::string> arguments{"send-keys", "-t", kSessionName, "-H"};
    constexpr char kDigits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        // Converted to unsigned first: where char is signed, a byte such as 0xC3 would be negative
        // and give a negative index into kDigits.
        const auto value = static_cast<unsigned char>(byte);
        // Two hex digits per byte: 0x1B gives 1 and 11, hence "1b".
        arguments.push_back({kDigits[value >> 4], kDigits[value & 15]});
    }
    tmuxChecked(arguments);
}

// Returns when tmux has changed the size; the program redraws in its own time, so a wait should
// follow.
void TmuxSession::resize(TerminalSize size) {
    tmuxChecked({"resize-window", "-t", kSessionName, "-x", std::to_string(size.columns), "-y",
                 std::to_string(size.rows)});
}

// capture-pane drops trailing spaces, so a row can be shorter than the pane is wide.
std::vector<std::string> TmuxSession::lines() const {
    return splitLines(tmuxChecked({"capture-pane", "-p", "-t", kSessionName}).output);
}

std::string TmuxSession::screen() const {
    std::string text;
    for (const std::string& line : lines()) text += line + '\n';
    return text;
}

TerminalSize TmuxSession::paneSize() const {
    const std::string text =
        tmuxChecked({"display-message", "-p", "-t", kSessionName, "#{pane_width},#{pane_height}"})
            .output;
    // Starts from zeros, not the 80 by 25 defaults, so text that cannot be parsed does not look
    // like a normal pane.
    TerminalSize size{0, 0};
    char comma = 0;
    std::istringstream(text) >> size.columns >> comma >> size.rows;
    return size;
}

std::string TmuxSession::screenWithAttributes() const {
    return tmuxChecked({"capture-pane", "-p", "-e", "-t", kSessionName}).output;
}

// Counts from 0, while waitForTextAt counts rows and columns from 1.
CursorCell TmuxSession::cursor() const {
    const std::string text =
        tmuxChecked({"display-message", "-p", "-t", kSessionName, "#{cursor_x},#{cursor_y}"})
            .output;
    CursorCell cell;
    char comma = 0;
    std::istringstream(text) >> cell.x >> comma >> cell.y;
    return cell;
}

// The trailing newline is removed so that the value can be compared directly or used as a device
// path, as terminalModes does.
std::string TmuxSession::paneFormat(std::string_view format) const {
    std::string text =
        tmuxChecked({"display-message", "-p", "-t", kSessionName, std::string(format)}).output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string TmuxSession::terminalModes() const {
    const CommandResult modes = runCommand({"stty", "-a", "-F", paneFormat("#{pane_tty}")});
    if (modes.status != 0) throw std::runtime_error("stty failed: " + modes.output);
    return modes.output;
}

// Newlines and semicolons become spaces, so each mode stands between two spaces. A search for "
// echo " then does not match "-echo", which is how stty shows the mode switched off.
std::string TmuxSession::terminalLeftWrong() const {
    std::string wrong;
    std::string modes = " " + terminalModes() + " ";
    for (char& character : modes) {
        if (character == '\n' || character == ';') character = ' ';
    }
    for (const char* mode : {"echo", "icanon", "isig", "icrnl", "opost"}) {
        if (modes.find(std::string(" ") + mode + " ") == std::string::npos) {
            wrong += std::string("-") + mode + " ";
        }
    }
    if (paneFormat("#{alternate_on}") != "0") wrong += "alternate screen on ";
    if (paneFormat("#{cursor_flag}") != "1") wrong += "cursor hidden ";
    return wrong;
}

// The condition is tested before the clock, so a zero timeout still checks once, and there is one
// more check after the last sleep. A call can outlast its timeout by a poll interval and a
// capture.
bool TmuxSession::waitFor(const std::function<bool(const std::vector<std::string>&)>& condition,
                          std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition(lines())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// The text has to lie within one row; text that wraps onto the next is not found.
bool TmuxSession::waitForText(std::string_view text, std::chrono::milliseconds timeout) const {
    return waitFor(
        [text](const std::vector<std::string>& rows) {
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) return true;
            }
            return false;
        },
        timeout);
}

bool TmuxSession::waitForTextAt(int row, int column, std::string_view text,
                                std::chrono::milliseconds timeout) const {
    return waitFor(
        [=](const std::vector<std::string>& rows) {
            // A row outside the capture counts as not there yet, so the wait goes on until the
            // timeout.
            if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return false;
            // text's length in characters (UTF-8 continuation bytes do not count).
            const auto characters =
                static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
                    // For a u-umlaut, C3 BC, the first byte masks to C0 and counts while the
                    // second masks to 80 and does not: two bytes, one character.
                    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
                }));
            return textFrom(rows[static_cast<std::size_t>(row - 1)], column, characters) == text;
        },
        timeout);
}

// Has its own loop because waitFor hands its condition the rows only, not the cursor.
bool TmuxSession::waitForCursor(CursorCell cell, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (cursor() == cell) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    const std::filesystem::path exitFile = work_ / "exit-status";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Opened afresh in each round, since the file does not exist until the program has ended.
        std::ifstream in(exitFile);
        std::string line;
        // The line is complete once its newline is there.
        if (in && std::getline(in, line) && !in.eof() && line.starts_with("EXIT:")) {
            // The prefix is five characters long: "EXIT:137" leaves "137", the status of a program
            // ended by SIGKILL.
            return std::stoi(line.substr(5));
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Walks down the process tree from the pane's shell, through any launcher, until a command name
// matches. Nothing is found before the start script has reached its exec or after the program has
// ended.
std::optional<int> TmuxSession::programPid() const {
    const std::string pane =
        tmuxChecked({"display-message", "-p", "-t", kSessionName, "#{pane_pid}"}).output;
    std::vector<int> pending{std::stoi(pane)};
    const std::string program = program_.filename().string();
    while (!pending.empty()) {
        const int pid = pending.back();
        pending.pop_back();
        // The kernel cuts command names to 15 characters, so the wanted name is cut the same way:
        // "averylongprogramname" is compared as "averylongprogra".
        if (commandName(pid) == program.substr(0, 15)) return pid;
        for (int child : childrenOf(pid)) pending.push_back(child);
    }
    return std::nullopt;
}

std::string textFrom(const std::string& row, int column, std::size_t characters) {
    // Byte offsets of each character's start.
    std::vector<std::size_t> starts;
    // In a row of a, u-umlaut and b the starts are 0, 1 and 3. Column 2 for one character takes
    // first 1 and last 2, so bytes 1 up to 3 are returned: the whole umlaut.
    for (std::size_t i = 0; i < row.size(); ++i) {
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    const auto first = static_cast<std::size_t>(column - 1);
    // Column 0 has wrapped to a huge index by now; both tests give an empty result.
    if (column < 1 || first >= starts.size()) return {};
    const std::size_t last = first + characters;
    // A request that runs past the end is cut off at the end of the row.
    const std::size_t end = last < starts.size() ? starts[last] : row.size();
    return row.substr(starts[first], end - starts[first]);
}

}  // namespace bsk::e2e
