/*
 * Builds the one-line account of a game from left to right, adding the opponent, site and score
 * only where the summary has them.
 */
#include "core/gamelog/game_text.h"

namespace bsk {

namespace {

// A stored name with its control characters as '?'.
std::string shownName(std::string_view name) {
    std::string shown(name);
    for (char& character : shown) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass the test for
        // below 0x20, so they are compared unsigned.
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte == 0x7F) character = '?';
    }
    return shown;
}

}  // namespace

std::string gameDoneLine(const GameSummary& summary) {
    const Game& game = summary.game;
    std::string line = "game " + std::to_string(game.id) + ": " + game.date;
    if (!game.opponent.empty()) {
        // An unset site is not equal to Away, so it reads "vs".
        line += game.site == GameSite::Away ? " at " : " vs ";
        line += shownName(game.opponent);
        if (game.site) line += " (" + std::string(siteName(*game.site)) + ")";
    }
    line += ", " + std::to_string(summary.players) +
            (summary.players == 1 ? " player, " : " players, ");
    if (const std::optional<char> result = summary.result()) {
        line += std::to_string(summary.teamPoints) + "-" + std::to_string(*game.opponentScore) +
                " " + *result;
    } else {
        line += std::to_string(summary.teamPoints) + " points";
    }
    return line;
}

}  // namespace bsk
