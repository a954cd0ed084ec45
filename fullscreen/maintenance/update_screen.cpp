/*
 * Lets one player's stored statistics be overtyped and saved, one key at a time, until ESC.
 * currentId_ names the record on the form; the load, the write and the step to the next player all
 * work from it. The ID entry screen supplies the first ID, then each pass draws the form, waits
 * for a key and acts on it.
 */
#include "fullscreen/maintenance/update_screen.h"

#include <string>

#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

const std::string kUpdatePrompt =
    std::string(kEnterKeySymbol) + "=Update,F2=Update another,F10=Update Next,ESC=Return";
constexpr std::string_view kVerb = "updated.";
constexpr std::string_view kUpdateComplete = "Update complete.";

}  // namespace

UpdateScreen::UpdateScreen(Screen& screen, Bsktcomm& comm, PlayerScreen& form,
                           IdEntryScreen& idEntry)
    : screen_(screen), comm_(comm), form_(form), idEntry_(idEntry) {}

void UpdateScreen::turnToPlayer(const CountedString<5>& id) {
    currentId_ = id;
    screen_.CLEARSCREEN();
    // Must come before MAPRECORD: the reset zeroes the record the form keeps, which the read then
    // fills.
    form_.RESETPLAYERSCREEN();
    form_.MAPRECORD(currentId_.view());
    form_.table().setText(player_entry::Id, currentId_.view());
}

void UpdateScreen::writeForm() {
    // Built on the record buffer: the bytes that no field covers keep what the last record read
    // held there.
    const RecordBuffer record = form_.READPLAYERSCREEN(comm_.buffer());
    comm_.beginWriteSequence("BSKTUPD1");
    comm_.writeRecord(PlayerScreen::recordNumber(currentId_.view()), record, "BSKTUPD1");
}

void UpdateScreen::nextPlayer() {
    const auto next = form_.nextId(currentId_.view());
    if (!next) {
        form_.refuse(kEndOfFileMessage);
        // Returning before the clear leaves currentId_ and the form on the last player.
        return;
    }
    screen_.CLEARSCREEN();
    currentId_ = *next;
    form_.MAPRECORD(currentId_.view());
    form_.table().setText(player_entry::Id, currentId_.view());
}

void UpdateScreen::run() {
    Screen& screen = screen_;
    const std::optional<CountedString<5>> first = idEntry_.run(kVerb);
    if (!first) {
        screen.CLEARSCREEN();
        return;
    }
    turnToPlayer(*first);
    std::int16_t key = 0;
    do {
        form_.DRAWPLAYERSCREEN("UPDATE Screen", kUpdatePrompt, 3, 11);
        key = screen.READKEY();
        switch (key) {
            case keycode::Enter:
                writeForm();
                // Reading the record back recomputes averages and totals from the new counts, and
                // a number area that was refused shows its kept count again.
                form_.MAPRECORD(currentId_.view());
                form_.table().setText(player_entry::Message, kUpdateComplete);
                break;
            case keycode::F2: {
                if (const std::optional<CountedString<5>> id = idEntry_.run(kVerb)) {
                    turnToPlayer(*id);
                } else {
                    // No ID means ESC was pressed on the ID entry screen, so the loop ends as if
                    // it had been pressed here.
                    key = keycode::Esc;
                }
                break;
            }
            case keycode::F10:
                nextPlayer();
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
