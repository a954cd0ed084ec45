/*
 * Changes the signal's disposition for the whole process, not just one thread.
 */
#include "base/file_size_limit.h"

#include <csignal>

namespace bsk {

void ignoreFileSizeLimitSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace bsk
