#pragma once
// A text of fixed capacity N: a length (0..N) and N character bytes (code page 437).
// Every text of the program is one; texts longer than the capacity are cut.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bsk {

template <std::size_t N>
class CountedString {
  public:
    static constexpr std::size_t kCapacity = N;

    CountedString() = default;
    CountedString(std::string_view text) { assign(text); }  // NOLINT: texts convert freely

    void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.data(), length_, chars_.begin());
    }
    CountedString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    std::string_view view() const { return {chars_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return length_; }
    bool operator==(std::string_view other) const { return view() == other; }

  private:
    std::uint8_t length_ = 0;
    std::array<char, N> chars_{};
};

}  // namespace bsk
