/*
 * Lays out game events as fixed-column text lines that end in a running score. playByPlay walks
 * the events from the first even when just the last few lines are wanted, because the score on a
 * line depends on what came before it. The live tally's functions give the period text and the
 * points, and eventText gives the words for the event.
 */
#include "core/gamelog/play_by_play.h"

#include <algorithm>

#include "core/gamelog/live_tally.h"

namespace bsk {

namespace {

// With the single spaces between columns and the score these add up to kPlayByPlayWidth:
// 4+4+7+1+20+1+19+1 is 57, "999-999" makes it 64, and a space with "(undone)" makes it 73.
constexpr std::size_t kSeqWidth = 4;
constexpr std::size_t kPeriodWidth = 4;
constexpr std::size_t kIdWidth = 7;
constexpr std::size_t kNameWidth = 20;
constexpr std::size_t kWhatWidth = 19;

// Longer text is cut at width, so the columns after it stay in place.
void putPadded(std::string& line, std::string_view text, std::size_t width) {
    line.append(text.substr(0, width));
    if (text.size() < width) line.append(width - text.size(), ' ');
}

// Nothing is cut here: a number wider than its column keeps its digits and pushes the rest of the
// line right.
void putRight(std::string& line, std::string_view text, std::size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

}  // namespace

std::string eventText(const GameEvent& event) {
    switch (event.kind) {
        case EventKind::FtMade:
            return "free throw made";
        case EventKind::FtMissed:
            return "free throw missed";
        case EventKind::Fg2Made:
            return "two made";
        case EventKind::Fg2Missed:
            return "two missed";
        case EventKind::Fg3Made:
            return "three made";
        case EventKind::Fg3Missed:
            return "three missed";
        case EventKind::Oreb:
            return "offensive rebound";
        case EventKind::Dreb:
            return "defensive rebound";
        case EventKind::Ast:
            return "assist";
        case EventKind::Stl:
            return "steal";
        case EventKind::Blk:
            return "block";
        case EventKind::Pf:
            return "foul";
        case EventKind::Tov:
            return "turnover";
        case EventKind::Played:
            return "played";
        case EventKind::NotPlayed:
            return "not played";
        case EventKind::Opp1:
            return "scores 1";
        case EventKind::Opp2:
            return "scores 2";
        case EventKind::Opp3:
            return "scores 3";
        // Follows the event's own period: 5 gives "period OT1 starts", 17 characters, which fits
        // kWhatWidth.
        case EventKind::Period:
            return "period " + periodText(event.period) + " starts";
    }
    return {};
}

std::vector<std::string> playByPlay(std::span<const GameEvent> events, const PlayerNames& names,
                                    std::string_view opponent, std::size_t last) {
    // min keeps the subtraction from wrapping when last exceeds the number of events: 20 events
    // with last 5 start at index 15, with last 50 at index 0.
    const std::size_t firstShown = events.size() - std::min(last, events.size());
    std::vector<std::string> lines;
    lines.reserve(events.size() - firstShown);
    std::int64_t team = 0;
    std::int64_t other = 0;
    for (std::size_t index = 0; index < events.size(); ++index) {
        const GameEvent& event = events[index];
        if (!event.undone) {
            if (isPlayerEvent(event.kind)) {
                team += eventPoints(event.kind);
            } else {
                other += eventPoints(event.kind);
            }
        }
        // Skipped after the scoring, not before it, so that events left out still count in the
        // first line shown.
        if (index < firstShown) continue;
        std::string line;
        line.reserve(kPlayByPlayWidth);
        putRight(line, std::to_string(event.seq), kSeqWidth);
        putRight(line, periodText(event.period), kPeriodWidth);
        if (event.playerId) {
            putRight(line, std::to_string(*event.playerId), kIdWidth);
            line.push_back(' ');
            const auto name = names.find(*event.playerId);
            putPadded(line, name == names.end() ? std::string_view() : name->second, kNameWidth);
        } else {
            // Blanks for the ID and the space after it, so the name starts in the same column as
            // on a player's line.
            line.append(kIdWidth + 1, ' ');
            const bool opponentEvent = event.kind != EventKind::Period;
            putPadded(line,
                      !opponentEvent     ? std::string_view()
                      : opponent.empty() ? std::string_view("opponent")
                                         : opponent,
                      kNameWidth);
        }
        line.push_back(' ');
        putPadded(line, eventText(event), kWhatWidth);
        line.push_back(' ');
        line += std::to_string(team) + "-" + std::to_string(other);
        if (event.undone) {
            line.push_back(' ');
            line += kUndoneMark;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace bsk
