// bsktball: season statistics of basketball players. Without arguments the full-screen
// terminal program; with arguments the command line, which does one job and ends.

#include <csignal>
#include <cstdio>
#include <exception>

#include "base/clock.h"
#include "base/file_size_limit.h"
#include "commandline/command_line.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/file_error_text.h"
#include "fullscreen/shell/application.h"
#include "fullscreen/terminal/terminal_display.h"

namespace {

constexpr int kExitFileError = 1;
constexpr int kExitFailure = 2;

// The Application (and with it the data file) is gone before the terminal is restored, so the
// data file is closed on every path.
int runProgram(bsk::TerminalDisplay& display) {
    bsk::SystemClock clock;
    try {
        {
            bsk::Application application(display, clock);
            application.run();
        }
        display.restore();
        return 0;
    } catch (const bsk::FileErrorExit& error) {
        display.restore();
        std::fputs(bsk::fileErrorText(error.screenText).c_str(), stdout);
        std::fflush(stdout);
        return kExitFileError;
    } catch (const bsk::TerminationRequested& termination) {
        display.restore();
        return 128 + termination.signal;
    } catch (const std::exception& error) {
        display.restore();
        std::fprintf(stderr, "bsktball: %s\n", error.what());
        return kExitFailure;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bsk::ignoreFileSizeLimitSignal();
    // Both faces: a reader that goes away (a closed pipe, a spooler that ended) is a write
    // error with its message, never the end of the run.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc > 1) return bsk::runCommandLine(argc, argv);
    // Only the character type follows the user's locale (the terminal display sets it): number
    // texts, dates and report bytes must not change with LC_NUMERIC or LC_TIME.
    try {
        bsk::TerminalDisplay display;
        return runProgram(display);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bsktball: %s\n", error.what());
        return kExitFailure;
    }
}
