/*
 * Blanks the unprintable bytes of each row, trims it, and joins the rows down to the last one with
 * text.
 */
#include "fullscreen/service/file_error_text.h"

namespace bsk {

std::string fileErrorText(const std::vector<std::string>& rows) {
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const std::string& row : rows) {
        std::string line = row;
        for (char& c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte > 0x7E) c = ' ';
        }
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so everything is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

}  // namespace bsk
