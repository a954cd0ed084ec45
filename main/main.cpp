// bsktball: season statistics of basketball players. Without arguments the full-screen
// terminal program; with arguments the command line, which does one job and ends. The
// command line's live job keeps its game on a full-screen screen too, wired in here, so that
// each face stays on the core and only main knows the terminal.

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>

#include "base/clock.h"
#include "base/file_size_limit.h"
#include "commandline/command_line.h"
#include "core/gamelog/live_game.h"
#include "fullscreen/live/live_scorebook.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/file_error_text.h"
#include "fullscreen/shell/application.h"
#include "fullscreen/terminal/terminal_display.h"

namespace {

constexpr int kExitFileError = 1;
constexpr int kExitFailure = 2;

// Runs a full-screen face on the terminal and restores the terminal on every way out. What
// the face owns (and with it the data file) is gone before the terminal is restored, so the
// data file is closed on every path. Only the character type follows the user's locale (the
// terminal display sets it): number texts, dates and report bytes must not change with
// LC_NUMERIC or LC_TIME.
int runOnTerminal(const std::function<void(bsk::Display&)>& face) {
    try {
        bsk::TerminalDisplay display;
        try {
            face(display);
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
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bsktball: %s\n", error.what());
        return kExitFailure;
    }
}

// The full-screen program: the main menu and its screens.
int runProgram() {
    const bsk::SystemClock clock;
    return runOnTerminal([&clock](bsk::Display& display) {
        bsk::Application application(display, clock);
        application.run();
    });
}

// The live scorebook of the command line's live job.
int runLiveScreen(bsk::LiveGame& game, const bsk::Clock& clock, bsk::LiveOutcome& outcome) {
    return runOnTerminal([&](bsk::Display& display) {
        bsk::Screen screen(display);
        bsk::LiveScorebook scorebook(screen, clock, game);
        outcome = scorebook.run();
        screen.CLEARSCREEN();
    });
}

}  // namespace

int main(int argc, char** argv) {
    bsk::ignoreFileSizeLimitSignal();
    // Both faces: a reader that goes away (a closed pipe, a spooler that ended) is a write
    // error with its message, never the end of the run.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc > 1) return bsk::runCommandLine(argc, argv, runLiveScreen);
    return runProgram();
}
