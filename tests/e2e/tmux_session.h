#pragma once
// Drives the built program in a real terminal: a detached tmux session on a server of its own
// (a private socket in the session's own temporary directory, so tests run in parallel and
// never touch a user's tmux), with the clock frozen by libfaketime at 2026-03-14 09:26:53.
//
// Typical use: TmuxSession session(dir.path()); ASSERT_TRUE(session.waitForText("MENU Screen"));
// session.sendKeys({"F1"}); session.typeText("SMITH"); ... session.waitForExit().

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace bsk::e2e {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kWaitTimeout = 5s;

struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

struct CursorCell {
    int x = 0;  // 0-based, as tmux reports it
    int y = 0;
    bool operator==(const CursorCell&) const = default;
};

// The result of a command run directly (argument vector, no shell): its exit status and what
// it wrote to stdout and stderr.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& arguments);

// Throws std::runtime_error naming the tool when tmux or libfaketime cannot be found.
void requireTools();

// The environment entries that freeze the clock at the sessions' moment (libfaketime
// preloaded), for a program started without tmux.
std::vector<std::string> fixedClockEnvironment();

class TmuxSession {
  public:
    // Starts the program with startDirectory as its current directory; environment entries
    // ("NAME=value") are added to the program's environment. Launcher words (a command that
    // runs the rest, such as fiu-run or prlimit with their options) go in front of the start
    // command. The program is the build's binary unless another one (an installed copy) is
    // named. Arguments (a command of the command line that has a screen, such as live) follow
    // the program.
    explicit TmuxSession(const std::filesystem::path& startDirectory, TerminalSize size = {},
                         const std::vector<std::string>& environment = {},
                         const std::vector<std::string>& launcher = {},
                         const std::filesystem::path& program = BSKTBALL_BINARY,
                         const std::vector<std::string>& arguments = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys by tmux name: "F1", "BTab", "C-End", "Escape", "Enter", "Tab", "BSpace", "M-1"...
    void sendKeys(std::initializer_list<std::string_view> keyNames);
    // Literal text, each character typed as itself.
    void typeText(std::string_view text);
    // Keys by tmux name, as many as given, in one send-keys.
    void sendKeyList(const std::vector<std::string>& keyNames);
    // Bytes written to the program's terminal exactly as they are (send-keys -H).
    void sendBytes(std::string_view bytes);
    void resize(TerminalSize size);

    // The pane as text, one string per row (UTF-8).
    std::vector<std::string> lines() const;
    std::string screen() const;  // the rows joined with newlines, for failure messages
    // The pane with its attributes as terminal escape sequences.
    std::string screenWithAttributes() const;
    CursorCell cursor() const;
    TerminalSize paneSize() const;

    // A tmux format of the pane, such as "#{alternate_on}", "#{cursor_flag}" or "#{pane_title}".
    std::string paneFormat(std::string_view format) const;
    // The modes of the pane's terminal as `stty -a` lists them.
    std::string terminalModes() const;
    // After the program has ended: the terminal is as a shell expects it (echo and line
    // editing on, the alternate screen left, the cursor shown); empty, or what is wrong.
    std::string terminalLeftWrong() const;

    // Polls the pane until the condition holds; false when the timeout passes first.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& condition,
                 std::chrono::milliseconds timeout = kWaitTimeout) const;
    bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kWaitTimeout) const;
    // Waits until row (1-based) holds text at column (1-based).
    bool waitForTextAt(int row, int column, std::string_view text,
                       std::chrono::milliseconds timeout = kWaitTimeout) const;
    bool waitForCursor(CursorCell cell, std::chrono::milliseconds timeout = kWaitTimeout) const;

    // The program's exit status once it has ended, or nothing when it is still running after
    // the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = kWaitTimeout) const;

    // The process id of the running program (found below the pane's shell), or nothing.
    std::optional<int> programPid() const;

    const std::filesystem::path& startDirectory() const { return startDirectory_; }

  private:
    CommandResult tmux(std::vector<std::string> arguments) const;
    CommandResult tmuxChecked(std::vector<std::string> arguments) const;

    std::filesystem::path startDirectory_;
    std::filesystem::path program_;
    test::TempDir work_;  // the server's socket and configuration, and the exit status file
    std::string socket_;
};

// Text from the column (1-based) of a pane row, by characters (UTF-8 aware), or empty when
// the row is shorter.
std::string textFrom(const std::string& row, int column, std::size_t characters);

}  // namespace bsk::e2e
