/*
 * Runs the interactive scoring screen of one live game: read a key, turn it into an action, apply
 * it to the game, draw again. liveKeyOf only maps keys; run carries the actions out through game_,
 * and the drawing methods refill table_ from game_ and its tally before a pass is shown, so no
 * counts are updated here. cursor_ and top_ are roster indexes that moveTo keeps in step, and the
 * roster needs at least one player. Questions and the ID prompt run their own key loops inside run
 * and blank the prompt entry before they return.
 */
#include "fullscreen/live/live_scorebook.h"

#include <algorithm>
#include <vector>

#include "base/number_text.h"
#include "base/text_format.h"
#include "fullscreen/screen/keys.h"
#include "fullscreen/service/bsktcons.h"

namespace bsk {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kTitle = "SCOREBOOK Screen";
// The headings are right-aligned over the cells that playerRowText fills, for example PTS ends in
// column 31 and TO in column 79. A changed width there needs the same change here.
constexpr std::string_view kColumnHeadings =
    "    ID Name                 PTS     FG     3P     FT  OR  DR AST STL BLK PF  TO";
constexpr std::string_view kKeyLine1 =
    "1/q=FT  2/w=Two  3/e=Three  o/d=Reb  a/s/b=Ast/Stl/Blk  f=Foul  t=TO  z/x/c=Opp";
constexpr std::string_view kKeyLine2 =
    "Space=Played u/r=Undo/Redo p=Period /=ID F1=Help F9=Discard F10=End ESC=Leave";
constexpr std::string_view kGoToPrompt = "Go to the player with ID:";
constexpr std::uint8_t kPromptFieldWidth = 7;  // five cells to type in
// Bytes of code page 437: the cursor row's pointer, the played mark, the section rule.
constexpr char kPointer = '\x10';
constexpr char kPlayedMark = '\xFB';
constexpr char kRule = '\xCD';
constexpr char kFoulMark = '!';
// Columns (1-based) of a player row's parts.
constexpr std::size_t kNameColumn = 8;
constexpr std::size_t kNameWidth = 19;
constexpr std::uint8_t kFoulColumn = 74;  // PF, the foul mark and TO's first cell
constexpr std::uint8_t kFoulWidth = 4;

// The 18 lines take rows 4 to 21 of the help screen, and row 23 holds the message, so there is
// room for one more line.
constexpr std::string_view kHelpLines[] = {
    "Each key records one event for the player under the cursor:",
    " ",
    "  1  free throw made          q  free throw missed",
    "  2  two made                 w  two missed",
    "  3  three made               e  three missed",
    "  o  offensive rebound        d  defensive rebound",
    "  a  assist      s  steal     b  block",
    "  f  foul                     t  turnover",
    "  z, x, c   the opponent scores 1, 2, 3",
    "  Space     the player is marked as played (again: not played)",
    "  p         the next period",
    "  u / r     undo / redo the last event (whoever's it is)",
    "  Up, Down, PgUp, PgDn, Home, End   move the cursor row",
    "  /  then an ID and Enter           go to that player",
    "  F9   discard the game (Y/N)       F10  end the game: into the totals (Y/N)",
    "  ESC  leave the scorebook; the game stays live: bsktball live resumes it",
    " ",
    "Letters in either case.  ESC on a prompt or a question cancels it.",
};
constexpr int kHelpFirstRow = 4;

// Entries are later addressed by their position through the live_entry numbers, so the order of
// the pushes below must agree with those constants. An entry added in the middle shifts all that
// follow.
ScreenTable scorebookTable() {
    std::vector<ScreenField> entries{
        {1, 1, 10, 'N', 'C', "date"sv},  {1, 30, 20, 'B', 'C', kHeadingText},
        {1, 70, 10, 'N', 'C', "time"sv}, {2, 33, 16, 'B', 'C', kTitle},
        {3, 2, 20, 'B', 'C', " "sv},     {3, 23, 4, 'B', 'C', " "sv},
        {3, 29, 2, 'N', 'C', "vs"sv},    {3, 32, 20, 'B', 'C', " "sv},
        {3, 53, 4, 'B', 'C', " "sv},     {3, 60, 7, 'N', 'C', "Period"sv},
        {3, 67, 3, 'B', 'C', " "sv},     {3, 72, 6, 'N', 'C', "Fouls"sv},
        {3, 78, 3, 'B', 'C', " "sv},     {4, 1, 80, 'B', 'C', kColumnHeadings},
    };
    for (int row = 0; row < live_entry::PlayerRows; ++row) {
        entries.push_back(
            {static_cast<std::uint8_t>(kFirstPlayerScreenRow + row), 1, 80, 'N', 'C', " "sv});
    }
    // A second loop, not a second push in the loop above, keeps the player rows consecutive and
    // the foul marks consecutive, as FirstPlayerRow + row and FirstFoulMark + row require.
    for (int row = 0; row < live_entry::PlayerRows; ++row) {
        entries.push_back({static_cast<std::uint8_t>(kFirstPlayerScreenRow + row), kFoulColumn,
                           kFoulWidth, 'N', 'C', " "sv});
    }
    const std::string rule(80, kRule);
    entries.push_back({16, 1, 80, 'N', 'C', std::string_view(rule)});
    for (int play = 0; play < live_entry::Plays; ++play) {
        entries.push_back(
            {static_cast<std::uint8_t>(kFirstPlayScreenRow + play), 1, 80, 'N', 'C', " "sv});
    }
    entries.push_back({kPromptScreenRow, 1, 80, 'N', 'C', " "sv});
    // The / prompt's input field: of no width but while the prompt is on.
    entries.push_back({kPromptScreenRow, kPromptFieldColumn, 0, 'N', 'C', " "sv});
    entries.push_back({22, 1, 80, 'A', 'C', " "sv});
    entries.push_back({23, 1, 80, 'R', 'C', kKeyLine1});
    entries.push_back({24, 1, 80, 'R', 'C', kKeyLine2});
    return ScreenTable(std::move(entries));
}

ScreenTable helpTable() {
    std::vector<ScreenField> entries{
        {1, 1, 10, 'N', 'C', "date"sv},
        {1, 30, 20, 'B', 'C', kHeadingText},
        {1, 70, 10, 'N', 'C', "time"sv},
        {2, 30, 21, 'B', 'C', "SCOREBOOK Help Screen"sv},
    };
    int row = kHelpFirstRow;
    for (const std::string_view line : kHelpLines) {
        entries.push_back({static_cast<std::uint8_t>(row++), 1, 80, 'N', 'C', line});
    }
    entries.push_back({23, 1, 80, 'A', 'C', " "sv});
    entries.push_back({24, 1, 78, 'R', 'C', "ESC=RETURN to the scorebook"sv});
    return ScreenTable(std::move(entries));
}
// The position of the message entry in helpTable: four heading entries, then the 18 help lines,
// then the message as the 23rd. It follows the number of help lines by itself, but not a change to
// the headings.
constexpr int kHelpMessage = 5 + static_cast<int>(std::size(kHelpLines));

// Pads on the left: "7" in a width of 4 becomes three blanks and the 7. A part wider than width is
// appended whole and pushes the later columns to the right.
void putRight(std::string& text, std::string_view part, std::size_t width) {
    if (part.size() < width) text.append(width - part.size(), ' ');
    text.append(part);
}

std::string madeAttempted(std::int64_t made, std::int64_t attempted) {
    return std::to_string(made) + "-" + std::to_string(attempted);
}

std::string count(std::int64_t value, std::size_t width) {
    std::string text;
    putRight(text, std::to_string(value), width);
    return text;
}

// A player's row: pointer, ID, name, played mark and the running line.
std::string playerRowText(const LivePlayer& player, const LivePlayerLine* running, bool atCursor,
                          bool fouledOut) {
    // A player who has no entry in the tally yet is shown with an empty line and no played mark.
    const GameLine line = running != nullptr ? running->line : GameLine{};
    std::string text(1, atCursor ? kPointer : ' ');
    // The ID is right-aligned in columns 2 to 6; a blank in column 7 then brings the name to
    // column 8.
    putRight(text, std::to_string(player.id), kNameColumn - 3);
    text.push_back(' ');
    text.append(std::string_view(player.name).substr(0, kNameWidth));
    // Fills up to column 26. The count is unsigned, so the text must not be longer than that yet:
    // pointer 1, ID 5, blank 1 and name 19 make exactly 26, which holds for IDs of up to five
    // characters.
    text.append(kNameColumn + kNameWidth - 1 - text.size(), ' ');
    text.push_back(running != nullptr && running->played ? kPlayedMark : ' ');
    text += count(line.points(), 4);
    // Field goals include the threes: 4 of 7 twos and 2 of 5 threes show as 6-12 here and as 2-5
    // in the next column.
    putRight(text, madeAttempted(line.fg2m + line.fg3m, line.fg2a + line.fg3a), 7);
    putRight(text, madeAttempted(line.fg3m, line.fg3a), 7);
    putRight(text, madeAttempted(line.ftm, line.fta), 7);
    text += count(line.oreb, 4) + count(line.dreb, 4) + count(line.ast, 4) + count(line.stl, 4) +
            count(line.blk, 4);
    // PF takes columns 73 to 75, the mark 76 and TO 77 to 79. kFoulColumn and kFoulWidth cut
    // columns 74 to 77 out of this text, so they depend on the widths before them.
    text += count(line.pf, 3);
    text.push_back(fouledOut ? kFoulMark : ' ');
    text += count(line.tov, 3);
    return text;
}

}  // namespace

// Maps a key to an action without touching the game or the screen. Extended keys are told apart by
// scan code and the others by character, so the two sets are handled separately.
LiveKeyAction liveKeyOf(KeyPress key) {
    if (key.extended()) {
        switch (key.scanCode) {
            case scan::Up:
                return {LiveKey::Up};
            case scan::Down:
                return {LiveKey::Down};
            case scan::PgUp:
                return {LiveKey::PageUp};
            case scan::PgDn:
                return {LiveKey::PageDown};
            case scan::Home:
                return {LiveKey::First};
            case scan::End:
                return {LiveKey::Last};
            case scan::F1:
                return {LiveKey::Help};
            // The function keys F1 to F10 have consecutive scan codes, so this is F9.
            case scan::F1 + 8:
                return {LiveKey::Discard};
            case scan::F10:
                return {LiveKey::End};
            default:
                return {LiveKey::Invalid};
        }
    }
    // Only A to Z are folded, by the ASCII distance of 32: 'Q' (81) becomes 'q' (113). Digits, the
    // space and Esc pass unchanged.
    const auto lower =
        static_cast<char>(key.code >= 'A' && key.code <= 'Z' ? key.code + 32 : key.code);
    switch (lower) {
        case '1':
            return {LiveKey::Event, EventKind::FtMade};
        case 'q':
            return {LiveKey::Event, EventKind::FtMissed};
        case '2':
            return {LiveKey::Event, EventKind::Fg2Made};
        case 'w':
            return {LiveKey::Event, EventKind::Fg2Missed};
        case '3':
            return {LiveKey::Event, EventKind::Fg3Made};
        case 'e':
            return {LiveKey::Event, EventKind::Fg3Missed};
        case 'o':
            return {LiveKey::Event, EventKind::Oreb};
        case 'd':
            return {LiveKey::Event, EventKind::Dreb};
        case 'a':
            return {LiveKey::Event, EventKind::Ast};
        case 's':
            return {LiveKey::Event, EventKind::Stl};
        case 'b':
            return {LiveKey::Event, EventKind::Blk};
        case 'f':
            return {LiveKey::Event, EventKind::Pf};
        case 't':
            return {LiveKey::Event, EventKind::Tov};
        case 'z':
            return {LiveKey::Event, EventKind::Opp1};
        case 'x':
            return {LiveKey::Event, EventKind::Opp2};
        case 'c':
            return {LiveKey::Event, EventKind::Opp3};
        case ' ':
            return {LiveKey::Played};
        case 'u':
            return {LiveKey::Undo};
        case 'r':
            return {LiveKey::Redo};
        case 'p':
            return {LiveKey::NextPeriod};
        case '/':
            return {LiveKey::GoToId};
        case code::Esc:
            return {LiveKey::Leave};
        default:
            return {LiveKey::Invalid};
    }
}

// Each pass is given its table, so the class has to declare a table ahead of its pass: members are
// constructed in the order of declaration, whatever the order in this list.
LiveScorebook::LiveScorebook(Screen& screen, const Clock& clock, LiveGame& game)
    : screen_(screen),
      clock_(clock),
      game_(game),
      table_(scorebookTable()),
      pass_(screen, clock, table_, live_entry::Message),
      helpTable_(helpTable()),
      helpPass_(screen, clock, helpTable_, kHelpMessage) {}

std::int32_t LiveScorebook::cursorPlayer() const {
    return game_.roster()[cursor_].id;
}

// Every cursor movement ends here. The index is limited to the last player, and top_ moves just
// far enough to keep the cursor in view: with R rows and top_ at 0, going to index R sets top_ to
// 1. An empty roster would make players - 1 wrap around.
void LiveScorebook::moveTo(std::size_t index) {
    const std::size_t players = game_.roster().size();
    cursor_ = std::min(index, players - 1);
    const auto rows = static_cast<std::size_t>(live_entry::PlayerRows);
    if (cursor_ < top_) top_ = cursor_;
    if (cursor_ >= top_ + rows) top_ = cursor_ + 1 - rows;
}

void LiveScorebook::move(std::ptrdiff_t rows) {
    // Signed arithmetic, because cursor_ is unsigned: one up from index 0 gives -1, which becomes
    // 0. The upper limit is left to moveTo.
    const auto target = static_cast<std::ptrdiff_t>(cursor_) + rows;
    moveTo(static_cast<std::size_t>(std::max<std::ptrdiff_t>(target, 0)));
}

void LiveScorebook::setPlayerRows() {
    const LiveTally& tally = game_.tally();
    for (int row = 0; row < live_entry::PlayerRows; ++row) {
        const std::size_t index = top_ + static_cast<std::size_t>(row);
        ScreenField& rowEntry = table_.entry(live_entry::FirstPlayerRow + row);
        ScreenField& foulEntry = table_.entry(live_entry::FirstFoulMark + row);
        // Rows past the end of the roster are blanked in both entries, attributes included, as the
        // table keeps what an earlier draw put there.
        if (index >= game_.roster().size()) {
            rowEntry.text = " "sv;
            rowEntry.attribute = 'N';
            foulEntry.text = " "sv;
            foulEntry.attribute = 'N';
            continue;
        }
        const LivePlayer& player = game_.roster()[index];
        const auto running = tally.players.find(player.id);
        const LivePlayerLine* line = running == tally.players.end() ? nullptr : &running->second;
        // The mark appears on reaching the limit, not on passing it: with a limit of 5 the fifth
        // foul sets it.
        const bool fouledOut = line != nullptr && line->line.pf >= game_.foulLimit();
        const std::string text = playerRowText(player, line, index == cursor_, fouledOut);
        rowEntry.text = text;
        rowEntry.attribute = index == cursor_ ? 'R' : 'N';
        // The fouls of a player at the limit stand out.
        foulEntry.text = std::string_view(text).substr(kFoulColumn - 1, kFoulWidth);
        // The limit takes precedence over the cursor's attribute, so the fouls still stand out on
        // the cursor row.
        foulEntry.attribute = fouledOut ? 'A' : rowEntry.attribute;
    }
}

void LiveScorebook::setPlays() {
    // The last events, the newest at the bottom; only they are formatted.
    const std::vector<std::string> lines =
        playByPlay(game_.events(), game_.names(), game_.opponentText(), live_entry::Plays);
    // With fewer events than lines the events start at the top line, and the lines left over are
    // blanked.
    for (int play = 0; play < live_entry::Plays; ++play) {
        const auto index = static_cast<std::size_t>(play);
        table_.setText(live_entry::FirstPlay + play,
                       index < lines.size() ? std::string_view(lines[index]) : " "sv);
    }
}

// Refills the entries from the game as it is now, which is why undo, redo and the prompts need no
// updates of their own. It leaves the prompt and its field alone, so confirm and goToId can set
// them first and then call it repeatedly.
void LiveScorebook::drawPass() {
    const LiveTally& tally = game_.tally();
    table_.setText(live_entry::TeamName, game_.teamText());
    table_.setText(live_entry::TeamScore, wholeNumberText(static_cast<long>(tally.teamPoints), 4));
    table_.setText(live_entry::Versus, game_.game().site == GameSite::Away ? "at"sv : "vs"sv);
    table_.setText(live_entry::OpponentName,
                   game_.opponentText().empty() ? "Opponent"sv : game_.opponentText());
    table_.setText(live_entry::OpponentScore,
                   wholeNumberText(static_cast<long>(tally.opponentPoints), 4));
    table_.setText(live_entry::Period, periodText(tally.period));
    table_.setText(live_entry::TeamFouls,
                   wholeNumberText(static_cast<long>(tally.teamFoulsInPeriod), 3));
    setPlayerRows();
    setPlays();
}

void LiveScorebook::showPass() {
    drawPass();
    pass_.stampDateAndTime();
    // cursor_ - top_ lies within the player rows because moveTo adjusts top_ with every move.
    pass_.show(static_cast<std::uint8_t>(kFirstPlayerScreenRow + (cursor_ - top_)), 1);
}

// Asks until it gets a clear answer: Y gives true, N or Esc false, and other keys are refused with
// the question still standing. It changes nothing in the game; the caller acts on the result.
bool LiveScorebook::confirm(std::string_view question) {
    table_.setText(live_entry::Prompt, question);
    // Leaves one blank after the question: the discard question has 45 characters, so the cursor
    // goes to column 47. Column 80 is the limit.
    const auto column = static_cast<std::uint8_t>(std::min<std::size_t>(question.size() + 2, 80));
    for (;;) {
        drawPass();
        pass_.stampDateAndTime();
        pass_.show(kPromptScreenRow, column);
        const KeyPress key = screen_.readKeyPress();
        if (!key.extended() && (key.code == 'y' || key.code == 'Y')) break;
        if (!key.extended() && (key.code == 'n' || key.code == 'N' || key.code == code::Esc)) {
            table_.setText(live_entry::Prompt, " "sv);
            return false;
        }
        pass_.refuse();
    }
    // The question has to be blanked on either way out, since drawPass would otherwise keep
    // showing it.
    table_.setText(live_entry::Prompt, " "sv);
    return true;
}

// Turns the zero-width prompt field into an input field while the prompt is on, reads an ID from
// it and moves the cursor to that player. Esc leaves the cursor where it was and gives no message.
void LiveScorebook::goToId() {
    ScreenField& field = table_.entry(live_entry::PromptField);
    table_.setText(live_entry::Prompt, kGoToPrompt);
    field.kind = kInputKind;
    field.width = kPromptFieldWidth;
    field.text = " "sv;
    std::optional<std::int16_t> id;
    // Tells Enter from Esc. An empty id cannot do that, because it may also be the outcome of
    // Enter on a text that is no number.
    bool typed = false;
    for (;;) {
        drawPass();
        pass_.stampDateAndTime();
        pass_.show(kPromptScreenRow, kPromptFieldColumn + 1);
        const std::int16_t key = screen_.READKEY();
        if (key == keycode::Enter) {
            id = textToWholeNumber(screen_.READFIELD(kPromptScreenRow, kPromptFieldColumn, 5));
            typed = true;
            break;
        }
        if (key == keycode::Esc) break;
        pass_.refuse();
    }
    table_.setText(live_entry::Prompt, " "sv);
    // The field is put back before the search, so every way out of the function, refusals
    // included, leaves it without width again.
    field.kind = kConstantKind;
    field.width = 0;
    field.text = " "sv;
    if (!typed) return;
    const std::vector<LivePlayer>& roster = game_.roster();
    // An empty id matches no player and so ends in the same refusal as an unknown ID.
    const auto found = std::find_if(roster.begin(), roster.end(),
                                    [&id](const LivePlayer& p) { return id && p.id == *id; });
    if (found == roster.end()) {
        pass_.refuse("There is no player of that ID on this list.");
        return;
    }
    moveTo(static_cast<std::size_t>(found - roster.begin()));
}

// Has its own table and pass, so the scorebook's entries stay as they are. The screen is cleared
// on entering and on leaving because the two layouts differ; run draws the scorebook again on its
// next turn.
void LiveScorebook::showHelp() {
    screen_.CLEARSCREEN();
    for (;;) {
        helpPass_.stampDateAndTime();
        helpPass_.show(24, 1);
        const KeyPress key = screen_.readKeyPress();
        if (!key.extended() && key.code == code::Esc) break;
        helpPass_.refuse();
    }
    screen_.CLEARSCREEN();
}

// Draws before each key, so the effect of one key is on the screen when the next is read. It
// returns when the user leaves or when discarding or ending has succeeded.
LiveOutcome LiveScorebook::run() {
    screen_.CLEARSCREEN();
    for (;;) {
        showPass();
        const LiveKeyAction action = liveKeyOf(screen_.readKeyPress());
        switch (action.key) {
            case LiveKey::Event:
                // Events that belong to no player, such as the opponent's points, are recorded
                // without an ID; the cursor does not matter for them.
                game_.record(
                    isPlayerEvent(action.kind) ? std::optional(cursorPlayer()) : std::nullopt,
                    action.kind);
                break;
            case LiveKey::Played:
                game_.togglePlayed(cursorPlayer());
                break;
            case LiveKey::Undo:
                if (!game_.undo()) pass_.refuse("There is no event to undo.");
                break;
            case LiveKey::Redo:
                if (!game_.redo()) pass_.refuse("There is no event to redo.");
                break;
            case LiveKey::NextPeriod:
                game_.nextPeriod();
                break;
            case LiveKey::Up:
                move(-1);
                break;
            case LiveKey::Down:
                move(1);
                break;
            case LiveKey::PageUp:
                // A page down normally puts the cursor on the last visible row and a page up on
                // the first, because moveTo scrolls no further than needed. With R rows, top_ 0
                // and cursor_ 2, a page down gives cursor_ R + 2 and top_ 3.
                move(-live_entry::PlayerRows);
                break;
            case LiveKey::PageDown:
                move(live_entry::PlayerRows);
                break;
            case LiveKey::First:
                moveTo(0);
                break;
            case LiveKey::Last:
                moveTo(game_.roster().size() - 1);
                break;
            case LiveKey::GoToId:
                goToId();
                break;
            case LiveKey::Help:
                showHelp();
                break;
            case LiveKey::Discard:
                if (confirm("Discard this game, with all its events (Y/N)?")) {
                    const LiveEndResult result = game_.discard();
                    // Confirming is not enough to leave: when the game reports that it was not
                    // discarded, its message is shown and the loop goes on.
                    if (result.done) return {LiveOutcome::Kind::Discarded, result.message};
                    pass_.refuse(result.message);
                }
                break;
            case LiveKey::End:
                if (confirm("End the game and put it into the totals (Y/N)?")) {
                    const LiveEndResult result = game_.end();
                    // As with discarding, the loop is left only when the game reports success; a
                    // failure keeps the user in the scorebook with the reason.
                    if (result.done) return {LiveOutcome::Kind::Ended, result.message};
                    pass_.refuse(result.message + ": the game stays live.");
                }
                break;
            case LiveKey::Leave:
                // Leaving makes no call on the game, so it is neither ended nor discarded, and the
                // outcome carries no message.
                return {LiveOutcome::Kind::Left, {}};
            case LiveKey::Invalid:
                pass_.refuse();
                break;
        }
    }
}

}  // namespace bsk
