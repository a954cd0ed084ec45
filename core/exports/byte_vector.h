#pragma once
// Sixteen bytes compared at once (the compiler's vector operations, one instruction each on
// most machines): the exports test every text they write.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bsk::byte_vector {

using ByteVector = std::uint8_t __attribute__((vector_size(16)));
inline constexpr std::size_t kVectorBytes = sizeof(ByteVector);

// 0 to 15: a lane's place, to tell the lanes of a text from those after it.
inline constexpr ByteVector kVectorIndexes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

inline ByteVector splat(std::uint8_t byte) {
    return ByteVector{} + byte;
}

// The sixteen bytes at at.
inline ByteVector loadBytes(const void* at) {
    ByteVector bytes;
    std::memcpy(&bytes, at, kVectorBytes);
    return bytes;
}

// The same sixteen bytes as signed lanes: a byte of 128 or more reads below 0, so one signed
// comparison tells printable ASCII from the rest, and lane places compare below a length.
using SignedByteVector = std::int8_t __attribute__((vector_size(16)));
inline constexpr SignedByteVector kSignedVectorIndexes = {0, 1, 2,  3,  4,  5,  6,  7,
                                                          8, 9, 10, 11, 12, 13, 14, 15};

inline SignedByteVector loadSignedBytes(const void* at) {
    SignedByteVector bytes;
    std::memcpy(&bytes, at, kVectorBytes);
    return bytes;
}

// True when a lane of lanes (each all ones or all zeros) is set.
template <typename Lanes>
inline bool anyLane(Lanes lanes) {
    static_assert(sizeof(Lanes) == kVectorBytes);
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace bsk::byte_vector
