#pragma once
// The pieces of a report line put one after another at a cursor in free room: texts, texts in a
// field, counts and quotients (base/number_text.h). The cursor is a plain pointer the caller holds
// (ReportFile::piecesStart), so the compiler keeps it in a register from piece to piece;
// behind a member of the file it would be reloaded after every byte stored.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/number_text.h"
#include "base/short_copy.h"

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

    // A count right-aligned in width, whole when longer (putCount).
    void putCount(std::int64_t value, int width) { at_ = bsk::putCount(at_, value, width); }
    // The same in a width known when compiled (1-6), the usual count copied whole.
    template <int Width>
    [[gnu::always_inline]] void putCount(std::int64_t value) {
        at_ = bsk::putCount<Width>(at_, value);
    }

    // The text of value, which is numerator / divisor in single precision when divisor > 0,
    // with Decimals in Width (putQuotient), or tooLong when that text is longer.
    template <int Decimals, int Width>
    void putQuotient(float value, std::int64_t numerator, std::int64_t divisor,
                     std::string_view tooLong) {
        if (bsk::putQuotient<Decimals, Width>(at_, value, numerator, divisor)) {
            at_ += Width;
        } else {
            put(tooLong);
        }
    }

  private:
    char* at_;
};

}  // namespace bsk
