#pragma once
// The live scorebook: a game kept as it is played, one key per event for the player under the
// cursor (the keys: liveKeyOf), on an 80 x 25 screen of the program's own look. It is built
// as every screen of the program is: a ScreenTable whose named entries change between passes,
// each pass drawn whole by the engine (ScreenPass), the terminal sending only what changed.
//
//   row 1      date, heading, time            row 16      the play-by-play's rule
//   row 2      the screen's title              rows 17-20  the last events
//   row 3      score, period, team fouls       row 21      the / prompt and the Y/N questions
//   row 4      the column headings             row 22      the message of one pass
//   rows 5-15  the players, a row each         rows 23-24  the keys
//
// Every event is in the game log (LiveGame) before the pass that shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "core/gamelog/live_game.h"
#include "fullscreen/screen/screen.h"
#include "fullscreen/screen/screen_table.h"
#include "fullscreen/service/screen_pass.h"

namespace bsk {

// Entries of the scorebook that change while it runs.
namespace live_entry {
inline constexpr int TeamName = 5;
inline constexpr int TeamScore = 6;
inline constexpr int Versus = 7;
inline constexpr int OpponentName = 8;
inline constexpr int OpponentScore = 9;
inline constexpr int Period = 11;
inline constexpr int TeamFouls = 13;
inline constexpr int FirstPlayerRow = 15;  // one entry per shown row
inline constexpr int PlayerRows = 11;
inline constexpr int FirstFoulMark = FirstPlayerRow + PlayerRows;  // the PF cells of each row
inline constexpr int FirstPlay = FirstFoulMark + PlayerRows + 1;   // after the rule
inline constexpr int Plays = 4;
inline constexpr int Prompt = FirstPlay + Plays;
inline constexpr int PromptField = Prompt + 1;
inline constexpr int Message = PromptField + 1;
inline constexpr int KeyLine1 = Message + 1;
inline constexpr int KeyLine2 = KeyLine1 + 1;
}  // namespace live_entry

// Screen rows of the scorebook.
inline constexpr std::uint8_t kFirstPlayerScreenRow = 5;
inline constexpr std::uint8_t kFirstPlayScreenRow = 17;
inline constexpr std::uint8_t kPromptScreenRow = 21;
inline constexpr std::uint8_t kPromptFieldColumn = 29;

// What the scorebook's keys do.
enum class LiveKey {
    Event,  // with the event's kind
    Played,
    Undo,
    Redo,
    NextPeriod,
    Up,
    Down,
    PageUp,
    PageDown,
    First,
    Last,
    GoToId,
    Help,
    Discard,
    End,
    Leave,
    Invalid,
};

struct LiveKeyAction {
    LiveKey key = LiveKey::Invalid;
    EventKind kind = EventKind::Played;  // for LiveKey::Event
};

// The action of a key on the scorebook (letters in either case).
LiveKeyAction liveKeyOf(KeyPress key);

class LiveScorebook {
  public:
    LiveScorebook(Screen& screen, const Clock& clock, LiveGame& game);

    // Runs until ESC (the game stays live), F10 or F9 confirmed.
    LiveOutcome run();

    const ScreenTable& table() const { return table_; }
    // The roster's index of the cursor row and of the first shown row.
    std::size_t cursorIndex() const { return cursor_; }
    std::size_t topIndex() const { return top_; }

  private:
    void drawPass();
    void setPlayerRows();
    void setPlays();
    void showPass();
    // The Y/N question on the prompt row: true for Y; N and ESC say no.
    bool confirm(std::string_view question);
    void goToId();
    void showHelp();
    void move(std::ptrdiff_t rows);
    void moveTo(std::size_t index);
    std::int32_t cursorPlayer() const;

    Screen& screen_;
    const Clock& clock_;
    LiveGame& game_;
    ScreenTable table_;
    ScreenPass pass_;
    ScreenTable helpTable_;
    ScreenPass helpPass_;
    std::size_t cursor_ = 0;
    std::size_t top_ = 0;
};

}  // namespace bsk
