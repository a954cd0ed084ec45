#pragma once
// The command line: bsktball with arguments does one job and ends. Exit statuses: 0 done,
// 1 the job failed (a message "bsktball: FILE: reason" on standard error) or check found
// something, 2 a usage error (the message and the usage on standard error) or a check that
// could not be made (the message), as cmp and diff have it.

#include <functional>

namespace bsk {

class Clock;
class LiveGame;
struct LiveOutcome;

// The full-screen scorebook of a live game, wired in by main (the command line includes no
// full-screen header): runs it on the terminal until it is left, with how in outcome. Returns
// 0, or the exit status of a run that ended otherwise (its message written).
using LiveScreenRun = std::function<int(LiveGame& game, const Clock& clock, LiveOutcome& outcome)>;

inline constexpr int kExitDone = 0;
inline constexpr int kExitJobFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitCouldNotCheck = 2;

// Parses the arguments (argv[0] is the program) and runs the job; live runs its screen through
// liveScreen. The caller ignores SIGPIPE (main does for the whole run), so that a reader that
// goes away is a write error.
int runCommandLine(int argc, const char* const* argv, const LiveScreenRun& liveScreen = {});

}  // namespace bsk
