#pragma once
// The player statistics screen: one 67-entry form shared by the Add, Update and Display
// screens, with the mapping from a stored player record to the form and back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/bsktcomm.h"
#include "fullscreen/service/bsktcons.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

// Entries of the form that change while it runs, by what they hold.
namespace player_entry {
inline constexpr int Title = 4;
inline constexpr int LastName = 6;
inline constexpr int FirstName = 8;
inline constexpr int Id = 10;
inline constexpr int Team = 12;
inline constexpr int Games = 14;
inline constexpr int FTMade = 18;
inline constexpr int FTAttempts = 19;
inline constexpr int FTAverage = 20;
inline constexpr int FTPoints = 21;
inline constexpr int FTPercent = 22;
inline constexpr int FGMade = 24;
inline constexpr int FGAttempts = 25;
inline constexpr int FGAverage = 26;
inline constexpr int FGPoints = 27;
inline constexpr int FGPercent = 28;
inline constexpr int ThreeMade = 30;
inline constexpr int ThreeAttempts = 31;
inline constexpr int ThreeAverage = 32;
inline constexpr int ThreePoints = 33;
inline constexpr int ThreePercent = 34;
inline constexpr int OffRebounds = 36;
inline constexpr int OffReboundsAverage = 37;
inline constexpr int Assists = 39;
inline constexpr int AssistsAverage = 40;
inline constexpr int Blocks = 43;
inline constexpr int BlocksAverage = 44;
inline constexpr int Steals = 46;
inline constexpr int StealsAverage = 47;
inline constexpr int DefRebounds = 49;
inline constexpr int DefReboundsAverage = 50;
inline constexpr int Fouls = 53;
inline constexpr int FoulsAverage = 54;
inline constexpr int Turnovers = 56;
inline constexpr int TurnoversAverage = 57;
inline constexpr int TotalRebounds = 59;
inline constexpr int TotalReboundsAverage = 60;
inline constexpr int TotalPoints = 62;
inline constexpr int TotalPointsAverage = 63;
inline constexpr int Comments = 65;
inline constexpr int Message = 66;
inline constexpr int KeyPrompt = 67;
}  // namespace player_entry

inline constexpr int kPlayerScreenEntries = 67;

inline constexpr std::string_view kEndOfFileMessage = "End of file reached.";

class PlayerScreen {
  public:
    // The data file holds the players the form shows and stores.
    PlayerScreen(Screen& screen, const Clock& clock, Bsktcomm& comm);

    // The constant initial form.
    static const ScreenTable& initialTable();

    // Copies the initial values of all entries into the working form.
    void RESETPLAYERSCREEN();
    // One pass of drawing: date, time, title and prompt set, every entry shown, the cursor
    // placed; the message entry goes back to one blank afterwards, so a message shows once.
    void DRAWPLAYERSCREEN(std::string_view title, std::string_view prompt, std::uint8_t cursorRow,
                          std::uint8_t cursorColumn);
    // Reads the player whose ID is idText and fills the input and computed entries from it;
    // the form keeps the record. A failed read ends on the FILE ERROR screen ("BSKTMAPR").
    void MAPRECORD(std::string_view idText);
    // stored with its 18 player fields read from the input areas on the screen; its other
    // bytes stay as they are. A number area whose text is not a whole number from -32767 to
    // 32767 keeps the count the form was given: the one MAPRECORD last read, or 0 on a form
    // reset since.
    RecordBuffer READPLAYERSCREEN(RecordBuffer stored);
    // True when every input area on the screen is blank: nothing has been typed on a form
    // whose input areas are drawn blank.
    bool inputAreasBlank();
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
    // The text of the input area of this entry, as READFIELD gives it.
    std::string readArea(int entry);

    Screen& screen_;
    Bsktcomm& comm_;
    ScreenTable table_;
    ScreenPass pass_;
    // The record the form shows: the one MAPRECORD last read (all 0 after RESETPLAYERSCREEN).
    RecordBuffer record_{};
};

}  // namespace bsk
