/*
 * Lays out rows of text in two passes: the first finds each column's width, the second pads the
 * cells to it.
 */
#include "core/exports/text_table.h"

#include <algorithm>

#include "base/utf8.h"

namespace bsk {

std::string alignedTable(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align) {
    const std::size_t columns = align.size();
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows) {
        for (std::size_t column = 0; column < columns; ++column) {
            widths[column] = std::max(widths[column], utf8::codePointCount(row[column]));
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < columns; ++column) {
            // Never below zero, as the first pass took the maximum over these same cells.
            const std::size_t padding = widths[column] - utf8::codePointCount(row[column]);
            if (column > 0) line += "  ";
            if (align[column] == Align::Right) line.append(padding, ' ');
            line += row[column];
            if (align[column] == Align::Left) line.append(padding, ' ');
        }
        // On a line of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased and an empty one remains.
        line.erase(line.find_last_not_of(' ') + 1);
        table += line + "\n";
    }
    return table;
}

}  // namespace bsk
