/*
 * Runs the main menu as a loop of passes: each one redraws the whole screen from a table of texts,
 * waits for one key and acts on it. Changing texts are written into the table before it is shown,
 * so the drawing must come after them. The four actions run inside the pass, and the next pass
 * repaints whatever they left on the display.
 */
#include "fullscreen/shell/main_menu.h"

#include <utility>

#include "base/clock.h"
#include "base/number_text.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

using namespace std::string_view_literals;

// The order of the rows matters: main_menu_entry counts them from 1, so Count = 12 is the
// five-blank field at row 14, column 46. A row inserted above it shifts those numbers.
ScreenTable mainMenuTable() {
    return ScreenTable{
        {1, 1, 10, 'N', 'C', "date"sv},
        {1, 30, 20, 'B', 'C', kHeadingText},
        {1, 70, 10, 'N', 'C', "time"sv},
        {2, 34, 12, 'N', 'C', "MENU Screen"sv},
        {5, 10, 40, 'N', 'C', "F1  - ADD a person to the file"sv},
        {6, 10, 40, 'N', 'C', "F2  - UPDATE a person\"s statistics"sv},
        {7, 10, 40, 'N', 'C', "F3  - DISPLAY a person\"s statistics"sv},
        {8, 10, 40, 'N', 'C', "F4  - REPORTS menu"sv},
        {9, 10, 40, 'N', 'C', "ESC - RETURN to DOS"sv},
        {12, 1, 60, 'B', 'C', "Press the key associated with the desired function"sv},
        {14, 1, 45, 'N', 'C', "Number of records currently on file is ====>"sv},
        {14, 46, 5, 'R', 'C', "     "sv},
        {22, 1, 75, 'A', 'C', " "sv},
        {23, 20, 40, 'R', 'C', " "sv},
        {24, 20, 40, 'R', 'C', " "sv},
    };
}

}  // namespace

// pass_ is built from table_, so table_ must stay declared before it in the class.
MainMenu::MainMenu(Screen& screen, const Clock& clock, Bsktcomm& comm, MainMenuActions actions)
    : screen_(screen),
      comm_(comm),
      actions_(std::move(actions)),
      table_(mainMenuTable()),
      pass_(screen, clock, table_, main_menu_entry::Message) {}

void MainMenu::run() {
    std::int16_t key = 0;
    do {
        drawPass();
        key = screen_.READKEY();
        act(key);
    } while (key != keycode::Esc);
    screen_.CLEARSCREEN();
    comm_.file().close();
}

void MainMenu::drawPass() {
    screen_.CLEARSCREEN();
    table_.setText(main_menu_entry::Credit1, kCreditLine1);
    table_.setText(main_menu_entry::Credit2, kCreditLine2);
    pass_.stampDateAndTime();
    // Asked again in each pass, so the figure follows changes made by an action. A next record of
    // 14 shows 12 players, and 2 shows none.
    const long players = static_cast<long>(comm_.GETMAX().NextRecord()) - 2;
    table_.setText(main_menu_entry::Count, wholeNumberText(players, 5));
    // The message stays on the display until the next pass redraws the menu.
    pass_.show(23, 2);
}

// Esc does nothing here because run() tests the same key afterwards and leaves the loop. An empty
// action would throw std::bad_function_call and skip the closing of the file.
void MainMenu::act(std::int16_t key) {
    switch (key) {
        case keycode::F1:
            actions_.addPlayer();
            break;
        case keycode::F2:
            actions_.updatePlayer();
            break;
        case keycode::F3:
            actions_.displayPlayer();
            break;
        case keycode::F4:
            actions_.reportsMenu();
            // Back at the first record with the end-of-file condition cleared; the status
            // is not examined.
            comm_.file().reset();
            break;
        case keycode::Esc:
            break;
        default:
            pass_.refuse();
            break;
    }
}

}  // namespace bsk
