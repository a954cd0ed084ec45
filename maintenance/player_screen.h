#pragma once
// The player statistics screen: one 67-entry form shared by the Add, Update and Display
// screens, with the mapping from a stored player record to the form and back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bsktcomm.h"
#include "common/bsktcons.h"
#include "screen/screen_table.h"

namespace bsk {

// Entries of the form that the screens built on it write.
namespace player_entry {
inline constexpr int Title = 4;
inline constexpr int LastName = 6;
inline constexpr int Id = 10;
inline constexpr int Message = 66;
inline constexpr int KeyPrompt = 67;
}  // namespace player_entry

inline constexpr int kPlayerScreenEntries = 67;

inline constexpr std::string_view kEndOfFileMessage = "End of file reached.";

class PlayerScreen {
  public:
    explicit PlayerScreen(Bsktcomm& comm);

    // The constant initial form.
    static const ScreenTable& initialTable();

    // Copies the initial values of all entries into the working form.
    void RESETPLAYERSCREEN();
    // One pass of drawing: date, time, title and prompt set, every entry shown, the cursor
    // placed; the message entry goes back to one blank afterwards, so a message shows once.
    void DRAWPLAYERSCREEN(std::string_view title, std::string_view prompt, std::uint8_t cursorRow,
                          std::uint8_t cursorColumn);
    // Reads the player whose ID is idText into the record buffer and fills the input and
    // computed entries from it. A failed read ends on the FILE ERROR screen ("BSKTMAPR").
    void MAPRECORD(std::string_view idText);
    // Reads the 18 input areas from the screen into the record buffer's player fields.
    void READPLAYERSCREEN();
    // A refused key or request: the message for the next pass, and the beep now.
    void refuse(std::string_view message);

    // An ID text as a record number; a text that is not a whole number gives 0, which no
    // record has.
    static std::int32_t recordNumber(std::string_view idText);
    // The ID after idText, right-aligned in 5 columns, or nothing when idText is the last
    // player (reads NextRecord with GETMAX).
    std::optional<std::string> nextId(std::string_view idText);

    ScreenTable& table() { return table_; }
    const ScreenTable& table() const { return table_; }

  private:
    Bsktcomm& comm_;
    ScreenTable table_;
};

}  // namespace bsk
