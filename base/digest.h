#pragma once
// The digest that ties a game log to the data file it belongs to: XXH3-64 of the file's bytes.

#include <string>
#include <string_view>

namespace bsk {

// XXH3-64 of bytes as 16 lower-case hex digits.
std::string digestOf(std::string_view bytes);

}  // namespace bsk
