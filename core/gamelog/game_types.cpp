/*
 * Turns the game enums into their text names and back, and does the arithmetic on stat lines. Each
 * enum has a name table indexed by its value, which the templates named and nameOf search or index
 * for the public functions. The summing functions walk kCountFields, so a count listed there is
 * summed without a change here.
 */
#include "core/gamelog/game_types.h"

#include <algorithm>
#include <array>
#include <map>

namespace bsk {

namespace {

// In these four tables the position is the enum value, so an entry must stay in step with its
// enumerator: reordering one side alone gives wrong names without an error.
constexpr std::array<std::string_view, 3> kSiteNames = {"home", "away", "neutral"};
constexpr std::array<std::string_view, 3> kKindNames = {"regular", "playoff", "exhibition"};
constexpr std::array<std::string_view, 4> kStateNames = {"applied", "adding", "removing", "live"};
constexpr std::array<std::string_view, 19> kEventKindNames = {
    "ft_made",    "ft_missed", "fg2_made", "fg2_missed", "fg3_made", "fg3_missed", "oreb",
    "dreb",       "ast",       "stl",      "blk",        "pf",       "tov",        "played",
    "not_played", "opp_1",     "opp_2",    "opp_3",      "period"};

template <typename Value, std::size_t N>
std::optional<Value> named(const std::array<std::string_view, N>& names, std::string_view name) {
    // The match is exact, case included; "away" is found at index 1 and becomes the enumerator of
    // value 1, while an unknown name gives nullopt.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<Value>(found - names.begin());
}

template <typename Value, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, Value value) {
    // The index is not checked, so value must be one of the enumerators that the table covers.
    return names[static_cast<std::size_t>(value)];
}

}  // namespace

std::string_view siteName(GameSite site) {
    return nameOf(kSiteNames, site);
}
std::string_view kindName(GameKind kind) {
    return nameOf(kKindNames, kind);
}
std::string_view stateName(GameState state) {
    return nameOf(kStateNames, state);
}
std::string_view eventKindName(EventKind kind) {
    return nameOf(kEventKindNames, kind);
}
std::optional<GameSite> siteNamed(std::string_view name) {
    return named<GameSite>(kSiteNames, name);
}
std::optional<GameKind> kindNamed(std::string_view name) {
    return named<GameKind>(kKindNames, name);
}
std::optional<GameState> stateNamed(std::string_view name) {
    return named<GameState>(kStateNames, name);
}
std::optional<EventKind> eventKindNamed(std::string_view name) {
    return named<EventKind>(kEventKindNames, name);
}

void addCounts(GameLine& sum, const GameLine& line) {
    for (const CountField& field : kCountFields) sum.*field.count += line.*field.count;
}

// One line per player, in player ID order because the map sorts by ID: rows for players 7, 3 and 7
// give two lines, 3 and then 7 with both rows added. Empty input gives an empty result.
std::vector<GameLine> summedLines(std::span<const GameLine> rows) {
    std::map<std::int32_t, GameLine> byPlayer;
    for (const GameLine& row : rows) {
        auto [at, added] = byPlayer.try_emplace(row.playerId);
        // addCounts leaves playerId alone, so a new entry gets it here.
        if (added) at->second.playerId = row.playerId;
        addCounts(at->second, row);
    }
    std::vector<GameLine> lines;
    lines.reserve(byPlayer.size());
    for (auto& [id, line] : byPlayer) lines.push_back(line);
    return lines;
}

// No result without the opponent's score; equal scores give 'T'.
std::optional<char> GameSummary::result() const {
    if (!game.opponentScore) return std::nullopt;
    if (teamPoints > *game.opponentScore) return 'W';
    if (teamPoints < *game.opponentScore) return 'L';
    return 'T';
}

}  // namespace bsk
