/*
 * Starts commands without a shell and collects how they end. Both ways of running prepare the
 * child's standard streams as spawn actions, hand them to one helper that starts the process, and
 * turn the wait status into a single number. One drains two pipes until both close and then waits;
 * the other keeps the process id until it is waited for or destroyed.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace bsk::e2e {

namespace {

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

int spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t& actions) {
    // The argument array needs writable pointers, so they point into this copy, which must outlive
    // the call.
    std::vector<std::string> texts = arguments;
    std::vector<char*> argv = pointers(texts);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // Destroyed here for both callers, before the throw, so they must not use the actions again.
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + arguments.front() + ": " + std::strerror(error));
    }
    return child;
}

int waitStatus(int pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& arguments) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 do stay
    // open there.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Our write ends are closed right after the start, or the reads below would never see the end
    // of the output.
    const int pid = spawn(arguments, actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    ProcessResult result;
    pollfd ends[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are served together, since a child blocked on a full one would never finish the
    // other.
    while (open > 0) {
        if (::poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t got = ::read(ends[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(ends[i].fd);
                // poll skips a negative descriptor.
                ends[i].fd = -1;
                --open;
            }
        }
    }
    result.status = waitStatus(pid);
    return result;
}

StartedProcess::StartedProcess(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_ = spawn(arguments, actions);
}

StartedProcess::~StartedProcess() {
    // A negative status means not yet waited for.
    if (status_ < 0 && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

void StartedProcess::kill(int signal) {
    // Once waited for, the process id may belong to another process, so no signal is sent.
    if (status_ < 0) ::kill(pid_, signal);
}

int StartedProcess::wait() {
    if (status_ < 0) status_ = waitStatus(pid_);
    return status_;
}

}  // namespace bsk::e2e
