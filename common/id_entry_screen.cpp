/*
 * Draws the ID screen and loops on single keys until Enter yields an acceptable ID or Esc gives
 * up. The screen table holds all that is shown, so each pass changes its entries first and then
 * redraws them.
 */
#include "common/id_entry_screen.h"

#include "common/bsktcons.h"
#include "common/text_format.h"
#include "screen/keys.h"

namespace bsk {

using namespace std::string_view_literals;

IdEntryScreen::IdEntryScreen(Bsktcomm& comm)
    : comm_(comm),
      table_{
          {1, 1, 10, 'N', 'C', "date"sv},  {1, 30, 20, 'B', 'C', kHeadingText},
          {1, 70, 10, 'N', 'C', "time"sv}, {2, 35, 10, 'B', 'C', "ID Screen"sv},
          {10, 1, 45, 'N', 'C', " "sv},    {10, 43, 7, 'N', 'V', " "sv},
          {23, 1, 80, 'A', 'C', " "sv},    {24, 1, 78, 'R', 'C', kContinuePrompt},
      } {}

CountedString<5> IdEntryScreen::run(std::string_view verb) {
    Screen& screen = comm_.screen();
    screen.CLEARSCREEN();
    // Read once per run and itself refused: with 10, IDs 2 to 9 pass.
    const std::int16_t upperBound = comm_.GETMAX();
    CountedString<45> prompt(std::string("Enter the ID of the person to be ").append(verb));
    table_.setText(5, prompt.view());
    table_.setText(6, " ");

    for (;;) {
        setDateAndTime(table_, comm_.clock());
        screen.showEntries(table_);
        screen.REFRESHSCREEN();
        screen.SETCURSOR(10, 44);
        // Cleared after drawing, so a message set below is shown for one pass only.
        table_.setText(7, " ");

        const std::int16_t key = screen.READKEY();
        if (key == keycode::Enter) {
            const std::string typed = screen.READFIELD(10, 43, 5);
            table_.setText(6, typed);
            // A blank field converts to 0 and fails the lower bound. "16#A" passes as 10 but is
            // returned as typed, so callers must convert it the same way.
            const std::optional<std::int16_t> id = textToWholeNumber(typed);
            if (id && *id > 1 && *id < upperBound) return CountedString<5>(typed);
            table_.setText(7, "Invalid ID.  Please correct and try again.");
            screen.BEEP();
        } else if (key == keycode::Esc) {
            return CountedString<5>("ESC");
        } else {
            table_.setText(7, kInvalidKeyMessage);
            screen.BEEP();
        }
    }
}

}  // namespace bsk
