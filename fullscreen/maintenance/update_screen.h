#pragma once
// The Update screen: a player chosen by ID is shown on the player statistics form, and Enter
// writes the overtyped form back over the same record.

#include "base/counted_string.h"
#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/id_entry_screen.h"

namespace bsk {

class UpdateScreen {
  public:
    UpdateScreen(Screen& screen, Bsktcomm& comm, PlayerScreen& form, IdEntryScreen& idEntry);

    // Runs the screen until ESC (here or on the ID entry screen); leaves a cleared screen.
    void run();

  private:
    void turnToPlayer(const CountedString<5>& id);
    void writeForm();
    void nextPlayer();

    Screen& screen_;
    Bsktcomm& comm_;
    PlayerScreen& form_;
    IdEntryScreen& idEntry_;
    CountedString<5> currentId_;
};

}  // namespace bsk
