#include "fullscreen/maintenance/display_screen.h"

#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

constexpr std::string_view kDisplayPrompt = "F3=Display another,F10=Display Next,ESC=Return";
constexpr std::string_view kVerb = "displayed.";
constexpr std::string_view kDisplayComplete = "Display complete.";

}  // namespace

DisplayScreen::DisplayScreen(Screen& screen, PlayerScreen& form, IdEntryScreen& idEntry)
    : screen_(screen), form_(form), idEntry_(idEntry) {}

void DisplayScreen::setCurrentId(std::string_view id) {
    currentId_ = id;
    form_.table().setText(player_entry::Id, currentId_.view());
}

void DisplayScreen::run() {
    Screen& screen = screen_;
    const std::optional<CountedString<5>> first = idEntry_.run(kVerb);
    if (!first) {
        screen.CLEARSCREEN();
        return;
    }
    screen.CLEARSCREEN();
    form_.RESETPLAYERSCREEN();
    setCurrentId(first->view());
    std::int16_t key = 0;
    do {
        form_.MAPRECORD(currentId_.view());
        form_.DRAWPLAYERSCREEN("DISPLAY Screen", kDisplayPrompt, 24, 79);
        key = screen.READKEY();
        switch (key) {
            case keycode::F3: {
                const std::optional<CountedString<5>> id = idEntry_.run(kVerb);
                screen.CLEARSCREEN();
                form_.RESETPLAYERSCREEN();
                if (id) {
                    setCurrentId(id->view());
                } else {
                    key = keycode::Esc;
                }
                break;
            }
            case keycode::F10:
                if (const auto next = form_.nextId(currentId_.view())) {
                    screen.CLEARSCREEN();
                    setCurrentId(*next);
                } else {
                    form_.refuse(kEndOfFileMessage);
                }
                break;
            case keycode::Enter:
                form_.table().setText(player_entry::Message, kDisplayComplete);
                break;
            case keycode::Esc:
                break;
            default:
                form_.refuse(kInvalidKeyMessage);
                break;
        }
    } while (key != keycode::Esc);
    screen.CLEARSCREEN();
}

}  // namespace bsk
