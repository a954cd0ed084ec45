#pragma once
// The main menu: the date, the time and the number of players on file, and the function keys
// that lead to adding, updating and displaying a player and to the reports menu.

#include <functional>
#include <string_view>

#include "common/bsktcomm.h"
#include "screen/screen_table.h"

namespace bsk {

// What F1 to F4 start; each returns when the user leaves that screen. An empty action returns
// to the menu at once.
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

    MainMenu(Bsktcomm& comm, MainMenuActions actions);

    // Runs passes until ESC; then clears the screen and closes the data file.
    void run();

    const ScreenTable& table() const { return table_; }

  private:
    void drawPass();
    void act(std::int16_t key);

    Bsktcomm& comm_;
    MainMenuActions actions_;
    ScreenTable table_;
};

}  // namespace bsk
