#pragma once
// The Display screen: a player chosen by ID is shown, re-read from the file at every pass, on
// the player statistics form. Nothing is written.

#include "base/counted_string.h"
#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/service/id_entry_screen.h"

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
