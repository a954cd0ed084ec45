#pragma once
// ScreenField and ScreenTable: the static description of one screen, entry by entry.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "base/counted_string.h"

namespace bsk {

inline constexpr char kInputKind = 'V';
inline constexpr char kConstantKind = 'C';

struct ScreenField {
    std::uint8_t row = 1;
    std::uint8_t column = 1;
    std::uint8_t width = 0;
    char attribute = 'N';
    char kind = kConstantKind;
    CountedString<80> text;
};

// Entries are numbered from 1, as the screens' tables number them.
class ScreenTable {
  public:
    ScreenTable(std::initializer_list<ScreenField> entries) : entries_(entries) {}
    // A table whose entries are made by a loop (rows of a list).
    explicit ScreenTable(std::vector<ScreenField> entries) : entries_(std::move(entries)) {}

    ScreenField& entry(int number) { return entries_.at(static_cast<std::size_t>(number - 1)); }
    const ScreenField& entry(int number) const {
        return entries_.at(static_cast<std::size_t>(number - 1));
    }
    void setText(int number, std::string_view text) { entry(number).text = text; }
    int size() const { return static_cast<int>(entries_.size()); }

  private:
    std::vector<ScreenField> entries_;
};

}  // namespace bsk
