#pragma once
// Outside text (file names, CSV fields) made safe to write to a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace bsk {

// text with every control character, and every byte that is not UTF-8, as '?'; cut to
// limit characters with "..." when longer.
std::string printableText(std::string_view text, std::size_t limit = 200);

}  // namespace bsk
