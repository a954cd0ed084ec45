/*
 * A handler may do little more than store to a volatile sig_atomic_t, so throwing is left to
 * ordinary code; the flag stays set until cleared.
 */
#include "base/termination.h"

#include <csignal>

namespace bsk {

namespace {

volatile std::sig_atomic_t pendingSignal = 0;

}  // namespace

extern "C" void noteTerminationSignal(int signal) {
    pendingSignal = signal;
}

int pendingTerminationSignal() {
    return pendingSignal;
}

void throwIfTerminationRequested() {
    if (const int signal = pendingSignal; signal != 0) throw TerminationRequested{signal};
}

void clearTerminationSignal() {
    pendingSignal = 0;
}

}  // namespace bsk
