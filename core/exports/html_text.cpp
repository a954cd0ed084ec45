#include "core/exports/html_text.h"

#include "core/exports/byte_vector.h"

namespace bsk {

namespace {

using byte_vector::ByteVector;
using byte_vector::kVectorBytes;
using byte_vector::splat;

// The length of text's start that holds no character to escape, found sixteen bytes at a time
// (most texts hold none); at most a piece of sixteen bytes short of the first such character.
std::size_t plainStart(std::string_view text) {
    std::size_t start = 0;
    for (; start + kVectorBytes <= text.size(); start += kVectorBytes) {
        const ByteVector bytes = byte_vector::loadBytes(text.data() + start);
        if (byte_vector::anyLane((bytes == splat('&')) | (bytes == splat('<')) |
                                 (bytes == splat('>')) | (bytes == splat('"')) |
                                 (bytes == splat('\'')))) {
            break;
        }
    }
    return start;
}

}  // namespace

void appendHtmlEscaped(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t index = plainStart(text); index < text.size(); ++index) {
        std::string_view reference;
        switch (text[index]) {
            case '&':
                reference = "&amp;";
                break;
            case '<':
                reference = "&lt;";
                break;
            case '>':
                reference = "&gt;";
                break;
            case '"':
                reference = "&quot;";
                break;
            case '\'':
                reference = "&#39;";
                break;
            default:
                continue;
        }
        out.append(text.substr(start, index - start));
        out.append(reference);
        start = index + 1;
    }
    out.append(text.substr(start));
}

}  // namespace bsk
