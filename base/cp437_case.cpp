#include "base/cp437_case.h"

#include <array>
#include <cstdint>

namespace bsk::cp437 {

namespace {

// Each byte's lower-case byte.
constexpr std::array<char, 256> kLowerByte = [] {
    std::array<char, 256> lower{};
    for (std::size_t byte = 0; byte < lower.size(); ++byte) {
        lower[byte] = static_cast<char>(static_cast<std::uint8_t>(byte));
    }
    for (std::size_t byte = 'A'; byte <= 'Z'; ++byte) {
        lower[byte] = static_cast<char>(byte - 'A' + 'a');
    }
    // The capitals of code page 437 and their small letters.
    constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kPairs{{
        {0x80, 0x87},  // Ç ç
        {0x9A, 0x81},  // Ü ü
        {0x90, 0x82},  // É é
        {0x8E, 0x84},  // Ä ä
        {0x8F, 0x86},  // Å å
        {0x92, 0x91},  // Æ æ
        {0x99, 0x94},  // Ö ö
        {0xA5, 0xA4},  // Ñ ñ
    }};
    for (const auto& [upper, small] : kPairs) lower[upper] = static_cast<char>(small);
    return lower;
}();

char lowerByte(char byte) {
    return kLowerByte[static_cast<std::uint8_t>(byte)];
}

}  // namespace

std::string lowerCase(std::string_view bytes) {
    std::string lower(bytes.size(), ' ');
    for (std::size_t at = 0; at < bytes.size(); ++at) lower[at] = lowerByte(bytes[at]);
    return lower;
}

std::string caseFolded(std::string_view bytes) {
    const std::size_t end = bytes.find_last_not_of(' ');
    return lowerCase(bytes.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string blankAndCaseFolded(std::string_view bytes) {
    std::string folded;
    folded.reserve(bytes.size());
    for (const char byte : bytes) {
        if (byte != ' ') folded.push_back(lowerByte(byte));
    }
    return folded;
}

}  // namespace bsk::cp437
