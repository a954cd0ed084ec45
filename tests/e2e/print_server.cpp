/*
 * Builds a throwaway cupsd under root_, spawns it and drives it with the CUPS command-line tools.
 * The constructor writes two configuration files, starts the process, polls until it answers and
 * then adds the queue; lpadmin needs a listening scheduler, so that order matters. socket_ goes
 * into the Listen directive and is the -h argument of the client commands, so both sides meet at
 * one path. pid_ is positive while there is a child to reap and -1 otherwise.
 */
#include "print_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/data_file_builder.h"
#include "tmux_session.h"

extern char** environ;

namespace bsk::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kPollInterval = 50ms;
constexpr std::chrono::milliseconds kStartTimeout = 15s;

// A failed open leaves the stream in a failed state too, so the one test after the write covers
// both.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// cupsd is in /usr/sbin, which is not on every user's PATH.
std::string cupsdProgram() {
    if (access("/usr/sbin/cupsd", X_OK) == 0) return "/usr/sbin/cupsd";
    return "cupsd";
}

// Read from the password database for the effective user, so a changed HOME variable has no effect
// here.
std::string userHome() {
    const passwd* entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_dir == nullptr) {
        throw std::runtime_error("the user running the tests has no home directory");
    }
    return entry->pw_dir;
}

// Without an entry the name is empty, and ${USER} then simply vanishes from the path instead of
// stopping the test.
std::string userName() {
    const passwd* entry = getpwuid(geteuid());
    return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : "";
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. With "${USER}/${USER}" and "ann", the first match is at 0, the next search
// starts at 3 and matches at 4. The pattern must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

PrintServer::PrintServer() : socket_((root_ / "cups.sock").string()) {
    // cups-pdf's backend is private to root (mode 0700), so only a server run by root can
    // print to it.
    if (geteuid() != 0) {
        throw std::runtime_error(
            "the printing test must run as root: its print server runs the cups-pdf backend, "
            "which only root may start");
    }
    // Filters run as the lp user: they must reach the spool and write their temporary files.
    fs::permissions(root_.path(), fs::perms(0755));
    // The configuration files go into etc and the child's output into log, so these must exist
    // before the steps below.
    for (const char* directory : {"etc", "spool", "cache", "state", "log", "tmp"}) {
        fs::create_directory(root_ / directory);
    }
    // Set explicitly because the umask reduces the mode a new directory gets. The sticky bit lets
    // any user create files here but not delete those of others.
    fs::permissions(root_ / "tmp", fs::perms(01777));
    const std::string root = root_.path().string();
    writeFile(root_ / "etc" / "cupsd.conf",
              "Listen " + socket_ +
                  "\n"
                  "LogLevel info\n"
                  "Browsing No\n"
                  "DefaultShared No\n"
                  "WebInterface No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                  "</Policy>\n");
    // Points cupsd's working directories and logs at the ones made above; log() reads this
    // ErrorLog path.
    writeFile(root_ / "etc" / "cups-files.conf",
              "ServerRoot " + root + "/etc\nRequestRoot " + root + "/spool\nTempDir " + root +
                  "/tmp\nCacheDir " + root + "/cache\nStateDir " + root + "/state\nErrorLog " +
                  root + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root +
                  "/log/page_log\nFileDevice No\n");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (root_ / "log" / "cupsd.out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so standard error joins the file just opened.
    // waitForStart() quotes that file if cupsd ends early.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // -f keeps cupsd in the foreground, so pid_ stays the id of the server itself and waitpid can
    // watch it.
    std::vector<std::string> arguments{
        cupsdProgram(), "-f",
        "-c",           (root_ / "etc" / "cupsd.conf").string(),
        "-s",           (root_ / "etc" / "cups-files.conf").string()};
    std::vector<char*> argv;
    // argv points into the strings of arguments, which must stay unchanged until the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The error number is the return value, not errno. A name without a slash is looked up in
    // PATH.
    const int spawnError = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start cupsd (the cups package): " +
                                 std::string(std::strerror(spawnError)));
    }

    // A server that started is stopped again when the set-up fails.
    try {
        waitForStart();
        addDefaultQueue();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the child has to be ended
        // here. If waitForStart() has already reaped it, pid_ is -1 and this does nothing.
        stop();
        throw;
    }
}

void PrintServer::waitForStart() {
    // Up once it answers on its socket; a server that ended has failed.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (lpstat("-r").find("scheduler is running") == std::string::npos) {
        int status = 0;
        // With WNOHANG the result is 0 while the server runs and its id once it has ended. That
        // call reaps it, so pid_ is cleared to keep stop() from signalling an id that may be
        // reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error(
                "cupsd ended at start: " + test::fileText(root_ / "log" / "cupsd.out") + log());
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw std::runtime_error("cupsd did not answer on " + socket_ + ": " + log());
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

void PrintServer::addDefaultQueue() const {
    // After -p, -E enables the queue and lets it accept jobs; placed before -p it would ask for
    // encryption instead.
    const CommandResult added =
        runCommand({"lpadmin", "-h", socket_, "-p", queue(), "-E", "-v", "cups-pdf:/", "-m",
                    "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"});
    if (added.status != 0) {
        throw std::runtime_error("cannot add the cups-pdf queue (printer-driver-cups-pdf): " +
                                 added.output);
    }
    const CommandResult madeDefault = runCommand({"lpadmin", "-h", socket_, "-d", queue()});
    if (madeDefault.status != 0) {
        throw std::runtime_error("cannot make the cups-pdf queue the default: " +
                                 madeDefault.output);
    }
}

PrintServer::~PrintServer() {
    stop();
}

void PrintServer::stop() {
    // Makes repeated calls harmless, and keeps 0 and -1 away from kill, where they address whole
    // groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Checks about 200 times, 50 ms apart, within the 10 s before turning to SIGKILL.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    pid_ = -1;
}

std::string PrintServer::lpstat(const std::string& option) const {
    return runCommand({"lpstat", "-h", socket_, option}).output;
}

bool PrintServer::waitUntilIdle(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Lists the jobs not completed yet, nothing once the queue is empty.
        const CommandResult jobs = runCommand({"lpstat", "-h", socket_, "-o", queue()});
        // The status is tested as well, so that a failing lpstat with no output does not pass for
        // an empty queue.
        if (jobs.status == 0 && jobs.output.empty()) return true;
        // Tested after the query, so even a zero timeout asks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::string PrintServer::log() const {
    return test::fileText(root_ / "log" / "error_log");
}

fs::path PrintServer::outputDirectory() {
    std::string directory = "${HOME}/PDF";  // cups-pdf's own default
    std::ifstream config("/etc/cups/cups-pdf.conf");
    std::string line;
    while (std::getline(config, line)) {
        // The last matching line wins; without one the default above stays.
        if (line.starts_with("Out ") || line.starts_with("Out\t")) {
            directory = line.substr(4);
            directory.erase(0, directory.find_first_not_of(" \t"));
            // "Out \t/srv/pdf \r" becomes "/srv/pdf". For a value of blanks alone npos + 1 is 0,
            // so the string ends up empty.
            directory.erase(directory.find_last_not_of(" \t\r") + 1);
        }
    }
    replaceAll(directory, "${HOME}", userHome());
    replaceAll(directory, "${USER}", userName());
    return directory;
}

}  // namespace bsk::e2e
