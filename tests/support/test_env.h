#pragma once
// One in-memory run of the program's services: a display with scripted keys, the screen
// engine, a fixed clock and bsktcomm on a fresh temporary directory.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/bsktcomm.h"
#include "common/clock.h"
#include "screen/memory_display.h"
#include "screen/screen.h"
#include "support/temp_dir.h"

namespace bsk::test {

// 03-07-24, 14:05:09.
inline constexpr DateTime kTestMoment{2024, 3, 7, 14, 5, 9};

struct TestEnv {
    explicit TestEnv(bool monochrome = false) : display(monochrome) {}

    TempDir dir;
    MemoryDisplay display;
    Screen screen{display};
    FixedClock clock{kTestMoment};
    Bsktcomm comm{screen, clock, dir.path()};

    // Where a new data file is created.
    std::filesystem::path dataPath() const { return dir / kDataFileName; }
    // A row of the display (1-based) with trailing blanks removed.
    std::string row(int number) const;
};

// Whole-file access for checking bytes on disk.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace bsk::test
