#pragma once
// The termination flag: set by the signal handlers of every signal from outside whose default
// ends the process. Every wait (a key, a stalled write, a spooler) looks at it and throws
// TerminationRequested, so that the program unwinds to main, releases the data file and
// restores the terminal.

namespace bsk {

struct TerminationRequested {
    int signal;
};

// The termination signal received and not yet acted on, or 0.
int pendingTerminationSignal();
// Throws TerminationRequested when a termination signal has been received.
void throwIfTerminationRequested();
// Forgets a signal noted before the handlers were (re)installed.
void clearTerminationSignal();

extern "C" {
// The handler that notes the signal; installed by whoever waits for keys.
void noteTerminationSignal(int signal);
}

}  // namespace bsk
