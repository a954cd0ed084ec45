#pragma once
// The main menu: the date, the time and the number of players on file, and the function keys
// that lead to adding, updating and displaying a player and to the reports menu.

#include <functional>
#include <string_view>

#include "base/clock.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

// Entries of the main menu that change while it runs.
namespace main_menu_entry {
inline constexpr int Count = 12;
inline constexpr int Message = 13;
inline constexpr int Credit1 = 14;
inline constexpr int Credit2 = 15;
}  // namespace main_menu_entry

// What F1 to F4 start; each returns when the user leaves that screen.
struct MainMenuActions {
    std::function<void()> addPlayer;
    std::function<void()> updatePlayer;
    std::function<void()> displayPlayer;
    std::function<void()> reportsMenu;
};

class MainMenu {
  public:
    static constexpr std::string_view kCreditLine1 = "Season statistics for basketball players";
    static constexpr std::string_view kCreditLine2 = "  Averages, totals and printed reports";

    // The data file gives the count of players (GETMAX) and is closed at the end.
    MainMenu(Screen& screen, const Clock& clock, Bsktcomm& comm, MainMenuActions actions);

    // Runs passes until ESC; then clears the screen and closes the data file.
    void run();

    const ScreenTable& table() const { return table_; }

  private:
    void drawPass();
    void act(std::int16_t key);

    Screen& screen_;
    Bsktcomm& comm_;
    MainMenuActions actions_;
    ScreenTable table_;
    ScreenPass pass_;
};

}  // namespace bsk
