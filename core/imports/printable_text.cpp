/*
 * Copies text one decoded character at a time, so limit counts characters, not bytes, and the dots
 * come on top of it.
 */
#include "core/imports/printable_text.h"

#include "base/utf8.h"

namespace bsk {

std::string printableText(std::string_view text, std::size_t limit) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size(); ++count) {
        if (count == limit) {
            out += "...";
            break;
        }
        char32_t point = U'?';
        const std::size_t length = utf8::decodeAt(text, at, point);
        const bool control = point < 0x20 || (point >= 0x7F && point < 0xA0);
        utf8::append(out, length == 0 || control ? U'?' : point);
        // An undecodable byte is skipped alone, which keeps the loop moving and retries at the
        // next byte.
        at += length == 0 ? 1 : length;
    }
    return out;
}

}  // namespace bsk
