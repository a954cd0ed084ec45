/*
 * Writes in a loop until no bytes are left, checking for a termination request before each
 * attempt.
 */
#include "base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/termination.h"

namespace bsk {

namespace {
// Bounds each wait, so that the loop regularly gets back to its termination check.
constexpr int kWaitSliceMilliseconds = 200;
}  // namespace

int writeAll(int fd, std::string_view bytes, WatchedInput* watched) {
    while (!bytes.empty()) {
        throwIfTerminationRequested();
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                const bool watching = watched != nullptr && watched->fd >= 0;
                // poll ignores a negative descriptor, so -1 leaves the second slot unused.
                pollfd waits[2] = {{fd, POLLOUT, 0}, {watching ? watched->fd : -1, POLLIN, 0}};
                ::poll(waits, 2, kWaitSliceMilliseconds);
                // Any event counts, a hangup included, so that drain can notice the end.
                if (watching && waits[1].revents != 0 && !watched->drain()) watched->fd = -1;
                continue;
            }
            return errno;
        }
        if (written == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace bsk
