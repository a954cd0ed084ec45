#include "base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "base/termination.h"

namespace bsk {

namespace {
constexpr int kWaitSliceMilliseconds = 200;
}  // namespace

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        throwIfTerminationRequested();
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd output{fd, POLLOUT, 0};
                ::poll(&output, 1, kWaitSliceMilliseconds);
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
