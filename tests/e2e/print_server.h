#pragma once
// A private CUPS print server for the printing tests: cupsd in the foreground, started as a
// background process with its configuration, spool, logs and socket in a temporary directory
// (no network port, so the machine's own CUPS is neither used nor disturbed), with one
// cups-pdf queue that is its default printer. Stopped by its process id when destroyed.
//
// The program reaches it through CUPS_SERVER=socket() in its environment. cups-pdf writes
// each job as a PDF into the directory its own configuration names (outputDirectory()).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace bsk::e2e {

class PrintServer {
  public:
    // Throws std::runtime_error, naming what is missing or what failed, when the server
    // cannot be started or the queue cannot be added.
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    const std::string& socket() const { return socket_; }
    static std::string queue() { return "bsktball-pdf"; }

    // Polls until no job is waiting or printing; false when the timeout passes first.
    bool waitUntilIdle(std::chrono::milliseconds timeout) const;

    // The server's error log, for failure messages.
    std::string log() const;

    // Where cups-pdf writes the jobs of the user running the tests: the "Out" directory of
    // its configuration (by default ${HOME}/PDF, HOME being the user's home directory).
    static std::filesystem::path outputDirectory();

  private:
    void waitForStart();
    void addDefaultQueue() const;
    // Ends the server (SIGTERM to its process id, SIGKILL after a while) and reaps it.
    void stop();
    std::string lpstat(const std::string& option) const;

    test::TempDir root_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace bsk::e2e
