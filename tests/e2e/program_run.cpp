/*
 * Runs BSKTBALL_BINARY as a child process in a chosen directory and environment, and collects its
 * output and exit status. The constructor makes two pipes and spawns the child; finish() drains
 * both pipes to their end, then reaps the child and clears pid_. runProgram() does this in one go,
 * while a caller holding a StartedProgram can call sendSignal() in between. The destructor kills
 * and reaps a child not yet collected.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "child_environment.h"

namespace bsk::e2e {

StartedProgram::StartedProgram(const ProgramRun& run) {
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    switch (run.output) {
        case OutputTo::Pipe:
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
            break;
        case OutputTo::Closed:
            // Here and for Full nothing writes to the output pipe, so finish() meets its end at
            // once and out stays empty.
            posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
            break;
        case OutputTo::Full:
            // Each write to /dev/full fails with ENOSPC, as on a full disk.
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
            break;
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, run.directory.c_str());

    // With a launcher, argv.front() is the launcher and the binary becomes one of its arguments.
    std::vector<std::string> arguments = run.launcher;
    arguments.emplace_back(BSKTBALL_BINARY);
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    std::vector<std::string> environment = childEnvironment({}, run.environment);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file and finish() would
    // hang.
    close(outPipe[1]);
    close(errPipe[1]);
    if (error != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error(std::string("cannot start the program: ") + std::strerror(error));
    }
    pid_ = child;
    out_ = outPipe[0];
    err_ = errPipe[0];
}

StartedProgram::~StartedProgram() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        finish();
    }
}

// Both pipes are polled together, because a child blocked on one full pipe would never close the
// other. Call it once per object: it closes out_ and err_.
ProgramResult StartedProgram::finish() {
    ProgramResult result;
    pollfd descriptors[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int index = 0; index < 2; ++index) {
            if (descriptors[index].fd < 0 || descriptors[index].revents == 0) continue;
            char chunk[65536];
            const ssize_t got = read(descriptors[index].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[index]->append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(descriptors[index].fd);
                // poll ignores negative descriptors, so the finished pipe no longer wakes the
                // loop.
                descriptors[index].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // Follows the shell's convention: a child ended by SIGTERM (15) gives 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void StartedProgram::sendSignal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

ProgramResult runProgram(const ProgramRun& run) {
    StartedProgram program(run);
    return program.finish();
}

}  // namespace bsk::e2e
