/*
 * Hashes the bytes and pads with leading zeros, so that small hash values keep the full length.
 */
#include "base/digest.h"

#include <xxhash.h>

#include <cstdio>

namespace bsk {

std::string digestOf(std::string_view bytes) {
    const XXH64_hash_t hash = XXH3_64bits(bytes.data(), bytes.size());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace bsk
