#pragma once
// Key codes: the KeyCodes READKEY returns, and the PC scan codes of the extended keys.

#include <cstdint>

namespace bsk {

namespace keycode {
inline constexpr std::int16_t F1 = 1;
inline constexpr std::int16_t F2 = 2;
inline constexpr std::int16_t F3 = 3;
inline constexpr std::int16_t F4 = 4;
inline constexpr std::int16_t F5 = 5;
inline constexpr std::int16_t F10 = 10;
inline constexpr std::int16_t Enter = 11;
inline constexpr std::int16_t Esc = 12;
}  // namespace keycode

// Second code of an extended key (the first code is 0).
namespace scan {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t F1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;
inline constexpr std::uint8_t CtrlEnd = 117;
inline constexpr std::uint8_t CtrlHome = 119;
// Any other special key or Alt-combination is reported with this code, which READKEY beeps at.
inline constexpr std::uint8_t Unlisted = 0;
}  // namespace scan

// Ordinary codes with a meaning of their own.
namespace code {
inline constexpr std::uint8_t Extended = 0;
inline constexpr std::uint8_t Bell = 7;
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t LineFeed = 10;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Esc = 27;
}  // namespace code

}  // namespace bsk
