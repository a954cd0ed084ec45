#include "core/gamelog/play_by_play.h"

namespace bsk {

std::string periodName(std::int32_t period) {
    if (period <= 4) return "Q" + std::to_string(period);
    return "OT" + std::to_string(period - 4);
}

std::string eventText(const GameEvent& event) {
    switch (event.kind) {
        case EventKind::FtMade:
            return "free throw made";
        case EventKind::FtMissed:
            return "free throw missed";
        case EventKind::Fg2Made:
            return "2-point goal made";
        case EventKind::Fg2Missed:
            return "2-point goal missed";
        case EventKind::Fg3Made:
            return "3-pointer made";
        case EventKind::Fg3Missed:
            return "3-pointer missed";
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
            return "did not play";
        case EventKind::Opp1:
            return "opponent 1 point";
        case EventKind::Opp2:
            return "opponent 2 points";
        case EventKind::Opp3:
            return "opponent 3 points";
        case EventKind::Period:
            return periodName(event.period) + " begins";
    }
    return {};
}

}  // namespace bsk
