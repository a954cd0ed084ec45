#pragma once
// Runs the built program as a process, without a shell or a terminal: arguments, the current
// directory, extra environment entries, what its standard output is, and a launcher.

#include <filesystem>
#include <string>
#include <vector>

namespace bsk::e2e {

enum class OutputTo {
    Pipe,    // captured
    Closed,  // >&-
    Full,    // >/dev/full
};

struct ProgramRun {
    std::vector<std::string> arguments;  // after the program's name
    std::filesystem::path directory;
    std::vector<std::string> environment{};  // "NAME=value", added
    OutputTo output = OutputTo::Pipe;
    std::vector<std::string> launcher{};  // a command that runs the program (fiu-run ...)
};

struct ProgramResult {
    int status = -1;  // the exit status, or 128 + the signal
    std::string out;
    std::string err;
};

ProgramResult runProgram(const ProgramRun& run);

// A run that is started and finished apart, so that another can run meanwhile. Standard
// output is a pipe that is read only by finish().
class StartedProgram {
  public:
    explicit StartedProgram(const ProgramRun& run);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ProgramResult finish();
    // Sends a signal to the running program (SIGKILL: a kill at a moment of the test's choice).
    void sendSignal(int number);

  private:
    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

}  // namespace bsk::e2e
