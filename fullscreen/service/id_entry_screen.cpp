/*
 * Asks for a player ID until a valid one is entered or ESC is pressed. Each pass draws the table,
 * lets READKEY handle the typing, and checks the field after Enter. What was typed and the refusal
 * go into the table, so the next pass shows both.
 */
#include "fullscreen/service/id_entry_screen.h"

#include "base/text_format.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

using namespace std::string_view_literals;

IdEntryScreen::IdEntryScreen(Screen& screen, const Clock& clock, Bsktcomm& comm)
    : screen_(screen),
      comm_(comm),
      table_{
          {1, 1, 10, 'N', 'C', "date"sv},  {1, 30, 20, 'B', 'C', kHeadingText},
          {1, 70, 10, 'N', 'C', "time"sv}, {2, 35, 10, 'B', 'C', "ID Screen"sv},
          {10, 1, 45, 'N', 'C', " "sv},    {10, 43, 7, 'N', 'V', " "sv},
          {23, 1, 80, 'A', 'C', " "sv},    {24, 1, 78, 'R', 'C', kContinuePrompt},
      },
      pass_(screen, clock, table_, id_entry::Message) {}

std::optional<CountedString<5>> IdEntryScreen::run(std::string_view verb) {
    screen_.CLEARSCREEN();
    const std::int16_t upperBound = comm_.GETMAX().NextRecord();
    CountedString<45> prompt(std::string("Enter the ID of the person to be ").append(verb));
    table_.setText(id_entry::Prompt, prompt.view());
    table_.setText(id_entry::Typed, " ");

    for (;;) {
        pass_.stampDateAndTime();
        // Column 43 holds the start marker, so typing begins at 44; width 7 leaves cells 44 to 48
        // for the ID and 49 for the end marker.
        pass_.show(10, 44);

        const std::int16_t key = screen_.READKEY();
        if (key == keycode::Enter) {
            const std::string typed = screen_.READFIELD(10, 43, 5);
            table_.setText(id_entry::Typed, typed);
            const std::optional<std::int16_t> id = textToWholeNumber(typed);
            // With NextRecord 10, IDs 2 to 9 pass.
            if (id && *id > 1 && *id < upperBound) return CountedString<5>(typed);
            pass_.refuse("Invalid ID.  Please correct and try again.");
        } else if (key == keycode::Esc) {
            return std::nullopt;
        } else {
            // The field is not read here, so the redraw restores the text of the last Enter, or
            // blanks.
            pass_.refuse();
        }
    }
}

}  // namespace bsk
