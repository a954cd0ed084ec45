#pragma once
// Writing every byte to a descriptor: the one loop behind the report destinations, standard
// output and the whole-file writes.

#include <functional>
#include <string_view>

namespace bsk {

// A descriptor that is read while a write waits, such as the reader's own output pipe, so
// that a reader stalled on a full pipe of its own never stalls the write. drain reads what
// is there and returns false once the descriptor has ended (it is then no longer watched).
struct WatchedInput {
    int fd = -1;
    std::function<bool()> drain;
};

// Writes all of bytes to fd, going on after interruptions and short counts, and waiting (in
// slices, a termination signal ending the wait with TerminationRequested) while a non-blocking
// descriptor does not take them, draining the watched input meanwhile. Returns 0 or the errno
// (ENOSPC for a write that stores nothing).
int writeAll(int fd, std::string_view bytes, WatchedInput* watched = nullptr);

}  // namespace bsk
