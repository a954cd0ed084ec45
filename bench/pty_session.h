#pragma once
// The real program on a pseudo-terminal of 80 x 25 with TERM=xterm-256color: keys written to
// the master, every byte the program sends read back and counted.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// xterm's sequences for the keys the benchmarks press.
inline constexpr std::string_view kF1 = "\033OP";
inline constexpr std::string_view kF5 = "\033[15~";
inline constexpr std::string_view kEsc = "\033";

inline constexpr const char* kFakeTimeLibrary =
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
inline constexpr const char* kFrozenMoment = "2026-03-14 09:26:53";

struct SessionOptions {
    std::filesystem::path program;
    std::filesystem::path directory;       // the program's current directory
    bool frozenClock = false;              // libfaketime preloaded, the clock standing still
    std::vector<std::string> arguments{};  // after the program's name
};

class PtySession {
  public:
    explicit PtySession(const SessionOptions& options) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        started_ = Clock::now();
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (chdir(options.directory.c_str()) != 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            unsetenv("NO_COLOR");
            if (options.frozenClock) {
                setenv("LD_PRELOAD", kFakeTimeLibrary, 1);
                setenv("FAKETIME", kFrozenMoment, 1);
                // Timeouts of the key reads keep running on the real monotonic clock.
                setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
                setenv("DONT_FAKE_MONOTONIC", "1", 1);
            }
            std::vector<char*> argv{const_cast<char*>(options.program.c_str())};
            for (const std::string& argument : options.arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(options.program.c_str(), argv.data());
            _exit(127);
        }
    }
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    Clock::time_point started() const { return started_; }

    void send(std::string_view keys) {
        while (!keys.empty()) {
            const ssize_t written = write(master_, keys.data(), keys.size());
            if (written <= 0) throw std::runtime_error("write to the pty failed");
            keys.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // Reads until nothing has arrived for quietMilliseconds (or until deadlineMilliseconds
    // have gone by in all). Returns the bytes; lastByte is when the last of them came.
    std::string readUntilQuiet(int quietMilliseconds, int deadlineMilliseconds = 5000) {
        std::string bytes;
        const Clock::time_point begin = Clock::now();
        lastByte_ = begin;
        for (;;) {
            pollfd master{master_, POLLIN, 0};
            if (poll(&master, 1, quietMilliseconds) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;  // the program has ended and the pty is closed
            lastByte_ = Clock::now();
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (millisecondsBetween(begin, lastByte_) > deadlineMilliseconds) break;
        }
        return bytes;
    }

    // Reads until text has arrived (or the timeout); returns everything read.
    std::string readUntilContains(std::string_view text, int timeoutMilliseconds) {
        std::string bytes;
        const Clock::time_point begin = Clock::now();
        while (bytes.find(text) == std::string::npos) {
            const int left =
                timeoutMilliseconds - static_cast<int>(millisecondsBetween(begin, Clock::now()));
            if (left <= 0) break;
            pollfd master{master_, POLLIN, 0};
            if (poll(&master, 1, left) <= 0) break;
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            lastByte_ = Clock::now();
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    Clock::time_point lastByte() const { return lastByte_; }

    // Waits for the program to end; its resource usage (ru_maxrss in kB) and exit status.
    int wait(rusage& usage) {
        // Drain the pty so that the program's last output cannot block it.
        readUntilQuiet(50);
        int status = 0;
        wait4(pid_, &status, 0, &usage);
        reaped_ = true;
        return status;
    }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    Clock::time_point started_{};
    Clock::time_point lastByte_{};
};

// Control bytes shown as escapes, to look at what was sent.
inline std::string visible(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0x1B) {
            text += "\\e";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// The program: BSKTBALL_PROGRAM, or bsktball beside the benchmark's own folder.
inline std::filesystem::path programPath() {
    if (const char* given = std::getenv("BSKTBALL_PROGRAM"); given != nullptr && *given != '\0')
        return given;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    return self.parent_path().parent_path() / "bsktball";
}

}  // namespace bench
