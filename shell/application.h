#pragma once
// The whole program on a given display, clock and directory: the modules, constructed once in
// their initialisation order, the data file opened or created, then the main menu loop.

#include <filesystem>

#include "common/bsktcomm.h"
#include "common/clock.h"
#include "screen/display.h"
#include "screen/screen.h"
#include "shell/main_menu.h"

namespace bsk {

class Application {
  public:
    Application(Display& display, const Clock& clock, std::filesystem::path directory = ".");
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until ESC at the main menu. A data file failure ends it with FileErrorExit.
    void run();

    Screen& screen() { return screen_; }
    Bsktcomm& comm() { return bsktcomm_; }

  private:
    MainMenuActions menuActions();

    // Members are constructed in this order, which is the modules' initialisation order.
    Screen screen_;
    Bsktcomm bsktcomm_;
    // The maintenance screens (bsktadd, bsktupd, bsktdis) and the reports (bsktreps) follow
    // here, each constructed with the modules it uses.
    MainMenu menu_;
};

}  // namespace bsk
