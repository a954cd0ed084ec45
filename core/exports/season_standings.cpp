/*
 * Turns games into ranked team rows and writes those rows as an HTML section. standingsOf gathers
 * the games by team name and sorts the result; appendStandingsSection prints the rows in the order
 * it is given, so the ranking has to be done before. The cell helpers append to one growing
 * string, and where the shown text differs from the plain number they put the number in data-v,
 * which the page's script sorts by.
 */
#include "core/exports/season_standings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/exports/html_text.h"
#include "core/exports/season_games.h"

namespace bsk {

namespace {

constexpr std::string_view kDash = "\u2013";

// Class n marks a number column: the page's script then compares values instead of texts and
// starts with the highest.
void appendHead(std::string& out, std::string_view label, std::string_view meaning, bool number) {
    out += number ? "<th scope=\"col\" class=\"n\" title=\"" : "<th scope=\"col\" title=\"";
    appendHtmlEscaped(out, meaning);
    out += "\">";
    appendHtmlEscaped(out, label);
    out += "</th>";
}

void appendWhole(std::string& out, std::int64_t value) {
    out += "<td>";
    out += std::to_string(value);
    out += "</td>";
}

// The win share with three decimals (".750" as standings write it, "1.000"), its exact value
// for sorting; a dash without a result.
void appendShare(std::string& out, const std::optional<double> share) {
    // This cell gets no data-v, so the script parses the dash, finds no number and keeps the row
    // last in either direction.
    if (!share) {
        out += "<td class=\"none\">";
        out += kDash;
        out += "</td>";
        return;
    }
    // Without a format to_chars gives the shortest text that reads back as the same double, which
    // fits well within 32 characters, so its error code is not looked at.
    std::array<char, 32> digits{};
    auto result = std::to_chars(digits.data(), digits.data() + digits.size(), *share);
    out += "<td data-v=\"";
    out.append(digits.data(), result.ptr);
    out += "\">";
    // Two wins, a loss and a tie give 2.5 / 4 = 0.625, shown as ".625"; 1 becomes "1.000" and
    // keeps its digit because only a leading "0." is cut.
    result = std::to_chars(digits.data(), digits.data() + digits.size(), *share,
                           std::chars_format::fixed, 3);
    std::string_view text(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
    if (text.starts_with("0.")) text.remove_prefix(1);
    out += text;
    out += "</td>";
}

// Shows 12 as "+12", 0 as "0" and -5 as "-5"; data-v holds the value without the plus.
void appendSigned(std::string& out, std::int64_t value) {
    out += "<td data-v=\"";
    out += std::to_string(value);
    out += "\">";
    out += value > 0 ? "+" + std::to_string(value) : std::to_string(value);
    out += "</td>";
}

}  // namespace

std::optional<double> TeamStanding::winShare() const {
    // Without a decided game the division would be 0 / 0, so no share is given rather than NaN.
    if (decided() == 0) return std::nullopt;
    return (static_cast<double>(wins) + static_cast<double>(ties) / 2) /
           static_cast<double>(decided());
}

std::vector<TeamStanding> standingsOf(const std::vector<GameSummary>& games) {
    std::vector<TeamStanding> standings;
    for (const GameSummary& game : games) {
        auto team = std::find_if(standings.begin(), standings.end(), [&](const TeamStanding& each) {
            return each.team == game.game.team;
        });
        // insert returns the place of the new element, which stays right even when the vector
        // moves its storage to grow.
        if (team == standings.end()) {
            team = standings.insert(standings.end(), TeamStanding{.team = game.game.team});
        }
        ++team->games;
        // Games without a result leave the loop early, so the record and both point sums cover the
        // same games, and the opponent's score is only dereferenced below when there is a result.
        const std::optional<char> result = game.result();
        if (!result) {
            ++team->noScore;
            continue;
        }
        (*result == 'W' ? team->wins : *result == 'L' ? team->losses : team->ties) += 1;
        team->pointsFor += game.teamPoints;
        team->pointsAgainst += *game.game.opponentScore;
    }
    // Exactly: a / b above c / d as a d above c b (both divisors above 0).
    std::sort(standings.begin(), standings.end(), [](const TeamStanding& a, const TeamStanding& b) {
        // Teams without a decided game go last; this also keeps both divisors above 0 for the
        // comparison below.
        if ((a.decided() > 0) != (b.decided() > 0)) return a.decided() > 0;
        if (a.decided() > 0) {
            // Doubling the share's numerator keeps ties whole. For 3-1-0 against 2-0-1 this gives
            // 6 * 3 = 18 and 5 * 4 = 20, so the second team ranks higher (.833 over .750) without
            // any rounding.
            const std::int64_t left = (2 * a.wins + a.ties) * b.decided();
            const std::int64_t right = (2 * b.wins + b.ties) * a.decided();
            if (left != right) return left > right;
        }
        // Each team has one row, so the name settles every equal share and the order does not
        // depend on that of the games.
        return a.team < b.team;
    });
    return standings;
}

void appendStandingsSection(std::string& out, const std::vector<TeamStanding>& standings) {
    out += "<section id=\"standings\">\n<h2>Standings</h2>\n";
    if (standings.empty()) {
        out += "<p class=\"none\">No games in the game logs: no standings yet.</p>\n</section>\n";
        return;
    }
    // The T and No score columns appear when at least one team needs them. Head and rows test the
    // same condition, because the script finds a column's cells by their index.
    const bool ties = std::any_of(standings.begin(), standings.end(),
                                  [](const TeamStanding& team) { return team.ties > 0; });
    std::int64_t noScore = 0;
    for (const TeamStanding& team : standings) noScore += team.noScore;
    out += "<div class=\"scroll\">\n<table class=\"standings sortable\">\n<thead><tr>";
    appendHead(out, "Team", "team (of the games in the game logs)", false);
    appendHead(out, "G", "games", true);
    appendHead(out, "W", "wins", true);
    appendHead(out, "L", "losses", true);
    if (ties) appendHead(out, "T", "ties", true);
    appendHead(out, "Pct", "win percentage: (W + T / 2) / games with a score", true);
    appendHead(out, "PF", "points for", true);
    appendHead(out, "PA", "points against", true);
    appendHead(out, "Diff", "PF - PA", true);
    if (noScore > 0) appendHead(out, "No score", "games without the opponent's score", true);
    out += "</tr></thead>\n<tbody>\n";
    for (const TeamStanding& team : standings) {
        out += "<tr><td>";
        appendHtmlEscaped(out, gameTeamText(team.team));
        out += "</td>";
        appendWhole(out, team.games);
        appendWhole(out, team.wins);
        appendWhole(out, team.losses);
        if (ties) appendWhole(out, team.ties);
        appendShare(out, team.winShare());
        appendWhole(out, team.pointsFor);
        appendWhole(out, team.pointsAgainst);
        appendSigned(out, team.pointsFor - team.pointsAgainst);
        if (noScore > 0) appendWhole(out, team.noScore);
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n</div>\n";
    if (noScore > 0) {
        out += "<p class=\"note\" id=\"no-score\">";
        out += std::to_string(noScore);
        out += noScore == 1 ? " game has" : " games have";
        out +=
            " no opponent's score: counted in G and in No score, in neither the record nor PF "
            "and PA.</p>\n";
    }
    out += "</section>\n";
}

}  // namespace bsk
