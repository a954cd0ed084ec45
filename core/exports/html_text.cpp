#include "core/exports/html_text.h"

namespace bsk {

void appendHtmlEscaped(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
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
