#include "fullscreen/maintenance/add_screen.h"

#include <string>

#include "base/number_text.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

const std::string kAddPrompt = std::string(kEnterKeySymbol) + "=Add,F1=Add another,ESC=Return";
constexpr std::string_view kAddComplete = "ADD complete.";
constexpr std::string_view kFileFull = "File full.  No more players can be added.";

}  // namespace

AddScreen::AddScreen(Screen& screen, Bsktcomm& comm, PlayerScreen& form)
    : screen_(screen), comm_(comm), form_(form) {}

void AddScreen::startPlayer() {
    form_.RESETPLAYERSCREEN();
    pending_ = true;
    form_.table().setText(player_entry::Id, wholeNumberText(comm_.GETMAX().NextRecord(), 5));
}

bool AddScreen::writeNewPlayer() {
    const ControlRecord control = comm_.GETMAX();
    const std::int16_t record = control.NextRecord();
    if (!hasRoomAt(record)) return false;
    // The new player is built on the control record just read: the bytes that no field covers
    // keep what they hold there.
    const RecordBuffer player = form_.READPLAYERSCREEN(control.bytes);
    comm_.beginWriteSequence("BSKTADD");
    comm_.writeRecord(record, player, "BSKTADD");
    comm_.BUMPMAX();
    return true;
}

void AddScreen::run() {
    Screen& screen = screen_;
    screen.CLEARSCREEN();
    startPlayer();
    std::int16_t key = 0;
    do {
        form_.DRAWPLAYERSCREEN("ADD Screen", kAddPrompt, 3, 11);
        key = screen.READKEY();
        switch (key) {
            case keycode::Enter:
                // A player typed on the blank form after a write is the next player, as if
                // F1 had been pressed first; only a form left blank writes nothing.
                if (!pending_ && !form_.inputAreasBlank()) startPlayer();
                if (pending_ && !writeNewPlayer()) {
                    form_.refuse(kFileFull);
                    break;
                }
                pending_ = false;
                form_.table().setText(player_entry::Message, kAddComplete);
                break;
            case keycode::F1:
                startPlayer();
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
