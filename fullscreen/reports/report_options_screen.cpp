/*
 * Asks for a report's team and print destination on one screen and returns both. The table
 * supplies the defaults, the pass draws it, and the answers are read from the screen's cells once
 * Enter is pressed. Until then the loop keeps drawing and waiting.
 */
#include "fullscreen/reports/report_options_screen.h"

#include <string>

#include "base/clock.h"
#include "core/data/team_selection.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

using namespace std::string_view_literals;

namespace {

// Counted from 1 in table order: the ninth entry is the blank one on row 23. An entry inserted
// above it shifts this number.
constexpr int kMessageEntry = 9;  // the message line
constexpr std::uint8_t kTeamRow = 10;
constexpr std::uint8_t kDestinationRow = 12;
constexpr std::uint8_t kFieldColumn = 46;  // the start marker; typing starts one cell right
constexpr int kFieldCells = static_cast<int>(kTeamFieldCells);

const std::string kBlankField(kFieldCells, ' ');

}  // namespace

ReportOptionsScreen::ReportOptionsScreen(Screen& screen, const Clock& clock)
    : screen_(screen),
      table_{
          {1, 1, 10, 'N', 'C', "date"sv},
          {1, 30, 20, 'B', 'C', kHeadingText},
          {1, 70, 10, 'N', 'C', "time"sv},
          {2, 29, 22, 'B', 'C', "Team Selection Screen"sv},
          {10, 1, 45, 'N', 'C', "Select Desired Team.      ==================>"sv},
          {10, 46, 22, 'N', 'V', "ALL "sv},
          {12, 1, 45, 'N', 'C', "Enter print destination.  ==================>"sv},
          {12, 46, 22, 'N', 'V', "PRN:"sv},
          {23, 1, 80, 'A', 'C', " "sv},
          {24, 1, 78, 'R', 'C', kContinuePrompt},
      },
      pass_(screen, clock, table_, kMessageEntry) {}

ReportOptions ReportOptionsScreen::REPORTOPTIONS() {
    Screen& screen = screen_;
    pass_.stampDateAndTime();
    screen.CLEARSCREEN();
    for (;;) {
        pass_.show(kTeamRow, kFieldColumn + 1);
        if (screen.READKEY() == keycode::Enter) {
            ReportOptions options;
            options.TeamSelection =
                teamSelectionFromField(screen.READFIELD(kTeamRow, kFieldColumn, kFieldCells));
            std::string destination = screen.READFIELD(kDestinationRow, kFieldColumn, kFieldCells);
            // The comparison needs all kFieldCells blanks, so a single typed character keeps the
            // field's text as the destination.
            if (destination == kBlankField) destination = "PRN:";
            options.PrintDestination = destination;
            return options;
        }
        // Every key but Enter lands here, ESC included, so this screen cannot be cancelled.
        pass_.refuse();
    }
}

}  // namespace bsk
