#pragma once
// Writing every byte to a descriptor: the one loop behind the report destinations, standard
// output and the whole-file writes.

#include <string_view>

namespace bsk {

// Writes all of bytes to fd, going on after interruptions and short counts, and waiting (in
// slices, a termination signal ending the wait with TerminationRequested) while a non-blocking
// descriptor does not take them. Returns 0 or the errno (ENOSPC for a write that stores
// nothing).
int writeAll(int fd, std::string_view bytes);

}  // namespace bsk
