#pragma once
// The ID entry screen: asks for the ID of an existing player (2 to NextRecord - 1).

#include <optional>
#include <string_view>

#include "base/clock.h"
#include "base/counted_string.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

// Entries of the ID entry screen that change while it runs.
namespace id_entry {
inline constexpr int Prompt = 5;
inline constexpr int Typed = 6;
inline constexpr int Message = 7;
}  // namespace id_entry

class IdEntryScreen {
  public:
    // The data file gives the upper bound of the IDs (GETMAX).
    IdEntryScreen(Screen& screen, const Clock& clock, Bsktcomm& comm);

    // The valid ID exactly as typed (the five cells of the field), or nothing on ESC.
    std::optional<CountedString<5>> run(std::string_view verb);

    const ScreenTable& table() const { return table_; }

  private:
    Screen& screen_;
    Bsktcomm& comm_;
    ScreenTable table_;
    ScreenPass pass_;
};

}  // namespace bsk
