#pragma once
// The built program run as a command (an argument vector, no shell), with its standard output
// and standard error kept apart, or started and left running so that a test can kill it.

#include <string>
#include <vector>

namespace bsk::e2e {

struct ProcessResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs the command to its end with standard input from /dev/null.
ProcessResult runProcess(const std::vector<std::string>& arguments);

// A command started with standard input, output and error on /dev/null.
class StartedProcess {
  public:
    explicit StartedProcess(const std::vector<std::string>& arguments);
    ~StartedProcess();
    StartedProcess(const StartedProcess&) = delete;
    StartedProcess& operator=(const StartedProcess&) = delete;

    void kill(int signal);
    // Waits for the end: the exit status, or 128 + the signal that ended it.
    int wait();

  private:
    int pid_ = -1;
    int status_ = -1;
};

}  // namespace bsk::e2e
