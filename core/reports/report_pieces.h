#pragma once
// The pieces of a report line put one after another at a cursor in free room: texts, texts in a
// field, whole numbers and real number texts. The cursor is a plain pointer the caller holds
// (ReportFile::piecesStart), so the compiler keeps it in a register from piece to piece;
// behind a member of the file it would be reloaded after every byte stored.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "base/quotient_text.h"
#include "base/ratio_text.h"
#include "base/short_copy.h"
#include "base/text_format.h"

namespace bsk {

class PieceCursor {
  public:
    // A piece may fill up to this many bytes past its own end with blanks that the next piece
    // overwrites: the room of the cursor is that much larger than what is put.
    static constexpr std::size_t kSlack = kShortCopy;

    explicit PieceCursor(char* at) : at_(at) {}
    char* at() const { return at_; }

    void put(char character) { *at_++ = character; }

    void put(std::string_view text) {
        if (text.size() <= kShortCopy) {
            copyShort(at_, text.data(), text.size());
        } else {
            std::copy_n(text.data(), text.size(), at_);
        }
        at_ += text.size();
    }

    // The text right-aligned in width with leading blanks, or cut to its first width characters.
    void putInWidth(std::string_view text, std::size_t width) {
        const std::size_t shown = std::min(text.size(), width);
        // A narrow field: a fixed run of blanks at once, the text over its end.
        std::memset(at_, ' ', width <= kSlack ? kSlack : width - shown);
        at_ += width - shown;
        put(text.substr(0, shown));
    }

    // A whole number right-aligned in width, whole when longer.
    void putNumber(long value, int width) {
        char digits[24];
        const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const auto length = static_cast<std::size_t>(end - digits);
        const auto fieldWidth = static_cast<std::size_t>(std::max(width, 0));
        const std::size_t padding = length < fieldWidth ? fieldWidth - length : 0;
        std::memset(at_, ' ', padding);
        at_ = std::copy(static_cast<const char*>(digits), end, at_ + padding);
    }

    // putNumber in a width known when compiled (1-6): the common case, a count that fits its
    // field, copied whole.
    template <int Width>
    [[gnu::always_inline]] void putNumber(long value) {
        constexpr long kTooLong = [] {
            long limit = 1;
            for (int digit = 0; digit < Width; ++digit) limit *= 10;
            return limit;
        }();
        if (value >= 0 && value < kTooLong) {
            ratio_text::putBlankPadded<Width>(at_, static_cast<std::uint32_t>(value));
            at_ += Width;
        } else {
            putNumber(value, Width);
        }
    }

    // realText with decimals right-aligned in width, or tooLong when that text is longer.
    void putReal(float value, int decimals, int width, std::string_view tooLong) {
        const auto fieldWidth = static_cast<std::size_t>(std::max(width, 0));
        if (width > 0 && realTextInWidth(value, decimals, width, at_)) {
            at_ += fieldWidth;
        } else {
            put(tooLong);
        }
    }

    // putReal of value, which is numerator / divisor in single precision when divisor > 0,
    // its text decided by integer arithmetic where it can be (quotientTextInWidth).
    template <int Decimals, int Width>
    void putQuotient(float value, std::int64_t numerator, std::int64_t divisor,
                     std::string_view tooLong) {
        if (quotientTextInWidth<Decimals, Width>(value, numerator, divisor, at_)) {
            at_ += Width;
        } else {
            put(tooLong);
        }
    }

  private:
    char* at_;
};

}  // namespace bsk
