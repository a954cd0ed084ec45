#pragma once
// The Display screen: a player chosen by ID is shown, re-read from the file at every pass, on
// the player statistics form. Nothing is written.

#include "common/id_entry_screen.h"
#include "maintenance/player_screen.h"
#include "screen/counted_string.h"
#include "screen/screen.h"

namespace bsk {

class DisplayScreen {
  public:
    DisplayScreen(Screen& screen, PlayerScreen& form, IdEntryScreen& idEntry);

    // Runs the screen until ESC (here or on the ID entry screen); leaves a cleared screen.
    void run();

  private:
    void setCurrentId(std::string_view id);

    Screen& screen_;
    PlayerScreen& form_;
    IdEntryScreen& idEntry_;
    CountedString<5> currentId_;
};

}  // namespace bsk
