#pragma once
// One in-memory run of the program's services: a display with scripted keys, the screen
// engine, a fixed clock and bsktcomm on a fresh temporary directory.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "fullscreen/screen/memory_display.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/service/bsktcomm.h"
#include "support/data_file_builder.h"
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

// An 80-column row built from texts placed at 1-based columns, trailing blanks removed (as
// TestEnv::row and Screen::shadowRowText give rows).
std::string composedRow(std::initializer_list<std::pair<int, std::string_view>> pieces);
// Row 1 of every menu and form at the moment: date, heading, time.
std::string headingRow(const DateTime& moment = kTestMoment);

// The names of a directory's entries, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& directory);

}  // namespace bsk::test
