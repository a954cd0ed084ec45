/*
 * Builds expected rows and reads actual ones with the same trimming, so that tests can compare
 * them directly.
 */
#include "support/test_env.h"

#include <algorithm>
#include <stdexcept>

namespace bsk::test {

std::string TestEnv::row(int number) const {
    std::string text = display.rowText(number);
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string composedRow(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::string text(kScreenColumns, ' ');
    for (const auto& [column, piece] : pieces) {
        // Column 30 becomes index 29; a piece running past the last column lengthens the text,
        // which the resize cuts back.
        text.replace(static_cast<std::size_t>(column - 1), piece.size(), piece);
    }
    text.resize(kScreenColumns);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string headingRow(const DateTime& moment) {
    return composedRow(
        {{1, dateText(moment)}, {30, "B A S K E T B A L L"}, {70, timeText(moment)}});
}

std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace bsk::test
