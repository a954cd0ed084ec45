#pragma once
// An aligned text table: columns as wide as their widest cell (counted in code points), two
// blanks between them, each cell to the left or to the right, no trailing blanks, lines ended
// by LF.

#include <string>
#include <vector>

namespace bsk {

enum class Align { Left, Right };

// rows[0] is the heading line; every row has align.size() cells of UTF-8.
std::string alignedTable(const std::vector<std::vector<std::string>>& rows,
                         const std::vector<Align>& align);

}  // namespace bsk
