#pragma once
// The Add screen: an empty player statistics form whose Enter appends the typed player as the
// next free record.

#include "fullscreen/maintenance/player_screen.h"
#include "fullscreen/service/bsktcomm.h"

namespace bsk {

class AddScreen {
  public:
    AddScreen(Screen& screen, Bsktcomm& comm, PlayerScreen& form);

    // Runs the screen until ESC; leaves a cleared screen.
    void run();

  private:
    // Writes the form at NextRecord and advances NextRecord; false when the file is full.
    bool writeNewPlayer();
    void startPlayer();

    Screen& screen_;
    Bsktcomm& comm_;
    PlayerScreen& form_;
    bool pending_ = false;  // the form on the screen has not been written yet
};

}  // namespace bsk
