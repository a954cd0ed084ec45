#pragma once
// Copies of the few bytes that make most pieces of a report line or an export row. A library
// call costs more than such a copy itself; up to 32 bytes are copied here as two fixed-size
// copies that overlap in the middle, which the compiler turns into plain loads and stores.

#include <cstddef>
#include <cstring>

namespace bsk {

inline constexpr std::size_t kShortCopy = 32;

// Copies size (<= kShortCopy) bytes.
inline void copyShort(char* to, const char* from, std::size_t size) {
    if (size >= 16 && size <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8 && size < 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4 && size < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0 && size < 4) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
}

}  // namespace bsk
