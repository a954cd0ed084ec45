#include "shell/application.h"

#include <utility>

namespace bsk {

Application::Application(Display& display, const Clock& clock, std::filesystem::path directory)
    : screen_(display),
      bsktcomm_(screen_, clock, std::move(directory)),
      menu_(bsktcomm_, menuActions()) {}

MainMenuActions Application::menuActions() {
    MainMenuActions actions;
    // F1 to F4 lead to the maintenance screens and the reports menu once they are built.
    return actions;
}

void Application::run() {
    bsktcomm_.openOrCreate();
    menu_.run();
}

}  // namespace bsk
