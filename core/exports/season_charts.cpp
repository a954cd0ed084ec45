/*
 * Draws the charts of the season page as SVG, appended to the page's text: bars for the leaders in
 * points per game, a row of shooting bars per player, and a line through the games for each top
 * scorer. Each chart works out its positions in a view box 600 units wide and writes them through
 * the helpers at the top. Bars take their length from numericValue, the exact value, while the
 * number beside them is the rounded text of columnText. A chart without data gets a sentence
 * instead of the svg element, and its figure element is closed all the same.
 */
#include "core/exports/season_charts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/utf8.h"
#include "core/exports/html_text.h"
#include "core/exports/leaders.h"
#include "core/exports/season_games.h"

namespace bsk {

namespace {

// A coordinate or length with one decimal, without it when it is 0: to_chars's text of the
// value rounded to tenths.
void appendLength(std::string& out, double length) {
    // The usual length, at least 0 and below 10^7: its tenths, rounded as integers. The
    // product's rounding error is below 2^-26, so unless the tenths lie within 10^-6 of a
    // half (left to to_chars), the exact value's tenths round the same way.
    const double tenths = length * 10;
    // For 12.36 the tenths are 123.6, so below is 123, fromHalf 0.1 and the rounded tenths 124,
    // written as 12.4. Negative lengths, minus zero included, and very large ones go to to_chars.
    if (!std::signbit(length) && tenths < 1e8) {
        const double below = std::floor(tenths);
        const double fromHalf = tenths - below - 0.5;
        // Near a half the product cannot be relied on: 0.35 is stored slightly below its decimal
        // value, yet times 10 it comes out as 3.5. to_chars works from the stored value and gives
        // 0.3.
        if (std::abs(fromHalf) > 1e-6) {
            const std::uint64_t rounded =
                static_cast<std::uint64_t>(below) + (fromHalf > 0 ? 1 : 0);
            char text[kNumberTextRoom];
            char* at = number_text::putDigits(text, rounded / 10);
            // 200 tenths are written as 20, without a point, just as the to_chars path below ends
            // up doing.
            if (rounded % 10 != 0) {
                *at++ = '.';
                *at++ = static_cast<char>('0' + rounded % 10);
            }
            out.append(text, static_cast<std::size_t>(at - text));
            return;
        }
    }
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), length,
                                      std::chars_format::fixed, 1);
    char* end = result.ptr;
    // Drops a final .0, so that -3.0 becomes -3. The length is tested first to keep both reads
    // inside the array.
    if (end - digits.data() >= 2 && end[-1] == '0' && end[-2] == '.') end -= 2;
    out.append(digits.data(), end);
}

// The leading space lets calls follow the tag name or one another directly.
void appendAttribute(std::string& out, std::string_view name, double length) {
    out += ' ';
    out += name;
    out += "=\"";
    appendLength(out, length);
    out += '"';
}

// The opening tag of a chart's svg element, its size in user units.
void appendSvgStart(std::string& out, std::string_view label, double height) {
    // The label goes into the attribute unescaped, so it has to be valid attribute text already;
    // the callers here pass literals. The caller also writes the closing svg tag.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"";
    out += label;
    out += "\" width=\"600\"";  // the charts are laid out for a width of 600 units
    appendAttribute(out, "height", height);
    // The view box equals the width and height, so one unit of the layout is one pixel at the
    // chart's natural size.
    out += " viewBox=\"0 0 600 ";
    appendLength(out, height);
    out += "\">\n";
}

// In SVG y is the baseline of the text, not its top, which is why the charts add 14 or 15 to the
// top of a row. The text is escaped here and must arrive as plain text.
void appendText(std::string& out, std::string_view cssClass, double x, double y,
                std::string_view text) {
    out += "<text class=\"";
    out += cssClass;
    out += '"';
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", y);
    out += '>';
    appendHtmlEscaped(out, text);
    out += "</text>\n";
}

// A bar from x, its width the share (clamped to 0..1) of full; a title (shown on hovering)
// unless it is empty.
void appendBar(std::string& out, std::string_view cssClass, const PlayerFigures& player, double x,
               double y, double share, double full, double height, std::string_view title) {
    out += "<rect class=\"bar ";
    out += cssClass;
    out += "\" data-id=\"";
    appendColumnText(out, player, ExportColumn::Id);
    out += '"';
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", y);
    // More made than attempted, say 30 of 20, is a share of 1.5; the bar then stops at full
    // instead of running into what stands to its right.
    appendAttribute(out, "width", std::clamp(share, 0.0, 1.0) * full);
    appendAttribute(out, "height", height);
    if (title.empty()) {
        out += "/>\n";
        return;
    }
    out += "><title>";
    appendHtmlEscaped(out, title);
    out += "</title></rect>\n";
}

// Written unescaped, which the fixed sentences passed here allow.
void appendNoData(std::string& out, std::string_view text) {
    out += "<p class=\"none\">";
    out += text;
    out += "</p>\n";
}

}  // namespace

// Falls back on the record number when both names are blank, such as ID 17, so a label is never
// empty. The result is plain text, to be escaped where it is written.
std::string playerLabel(const PlayerFigures& player) {
    std::string label = playerName(player);
    return label.empty() ? "ID " + columnText(player, ExportColumn::Id) : label;
}

// The team is added only when the page has several; a blank one is spelled out as (no team) rather
// than left as empty brackets.
std::string chartLabel(const PlayerFigures& player, bool severalTeams) {
    std::string label = playerLabel(player);
    if (severalTeams) {
        const std::string team = columnText(player, ExportColumn::Team);
        label += team.empty() ? " (no team)" : " (" + team + ")";
    }
    return label;
}

void appendPointsChart(std::string& out, const SeasonPage& page) {
    // Within the 44 units of a row the label's baseline is at 14, the bar runs from 20 to 36 and
    // the value's baseline is at 33.
    constexpr double kRow = 44;
    constexpr double kBarLength = 520;  // leaves room for the value after the leader's bar
    out +=
        "<figure class=\"chart\" id=\"points-chart\">\n"
        "<figcaption>Points per game: the leaders</figcaption>\n";
    // Every player with minGames games and a defined value ranks; ties at the tenth place are
    // cut.
    std::vector<Leader> leaders =
        rankLeaders(page.players, {.by = ExportColumn::Ppg, .top = 10, .minGames = page.minGames});
    if (leaders.size() > 10) leaders.resize(10);
    if (leaders.empty()) {
        appendNoData(out, "No player has played a game yet.");
    } else {
        // The front leader sets the scale, so that bar has the full length. With 25 points for the
        // first, a player with 20 has a share of 0.8, a bar of 416 units and the value at 422.
        const double most = *numericValue(leaders.front().figures, ExportColumn::Ppg);
        appendSvgStart(out, "Points per game of the leaders",
                       kRow * static_cast<double>(leaders.size()));
        const bool severalTeams = page.severalTeams();
        double y = 0;
        for (const Leader& leader : leaders) {
            const PlayerFigures& player = leader.figures;
            const double points = *numericValue(player, ExportColumn::Ppg);
            const std::string text = columnText(player, ExportColumn::Ppg);
            // When the best average is 0 the division would be 0 / 0; the bars get no length
            // instead.
            const double share = most > 0 ? points / most : 0;
            const std::string label = chartLabel(player, severalTeams);
            appendText(out, "label", 0, y + 14, label);
            appendBar(out, "points", player, 0, y + 20, share, kBarLength, 16, label + ": " + text);
            appendText(out, "value", std::clamp(share, 0.0, 1.0) * kBarLength + 6, y + 33, text);
            y += kRow;
        }
        out += "</svg>\n";
    }
    out += "</figure>\n";
}

void appendShootingChart(std::string& out, const SeasonPage& page) {
    struct Kind {
        ExportColumn column;
        std::string_view label;
        std::string_view cssClass;
    };
    // The order here is the order of the panels from left to right.
    constexpr std::array<Kind, 3> kKinds{{
        {ExportColumn::FtPct, "FT%", "ft"},
        {ExportColumn::FgPct, "FG%", "fg"},
        {ExportColumn::Fg3Pct, "3P%", "p3"},
    }};
    // A row per player: the name, then a panel per kind with a bar on a scale from 0 to 1.
    constexpr double kHeads = 24;
    constexpr double kRow = 22;
    constexpr double kNameWidth = 190;
    constexpr double kFirstPanel = 200;
    // The panels start at 200, 335 and 470. The last scale ends at 555 and its value starts at 559
    // at the latest, which leaves 41 units for the digits.
    constexpr double kPanel = 135;
    constexpr double kScaleLength = 85;    // 1.000; the value is written after the bar
    constexpr std::size_t kNameFits = 24;  // characters in kNameWidth; longer names are narrowed

    out +=
        "<figure class=\"chart\" id=\"shooting-chart\">\n"
        "<figcaption>Shooting percentages</figcaption>\n";
    // This early return has to close the figure element itself, as the end of the function is not
    // reached.
    if (page.players.empty()) {
        appendNoData(out, "No players.");
        out += "</figure>\n";
        return;
    }
    // One band for the headings and a row per player: 30 players need 24 + 22 * 30 = 684 units.
    const double height = kHeads + kRow * static_cast<double>(page.players.size());
    appendSvgStart(out, "FT, FG and 3P percentages of every player", height);
    for (std::size_t index = 0; index < kKinds.size(); ++index) {
        const double panel = kFirstPanel + kPanel * static_cast<double>(index);
        appendText(out, "head", panel, 14, kKinds[index].label);
        // The ends of the scale, 0 and 1.000.
        for (const double end : {panel, panel + kScaleLength}) {
            // SVG paints in document order, so the scale lines, written before the rows, lie
            // beneath the bars.
            out += "<line class=\"scale\"";
            appendAttribute(out, "x1", end);
            appendAttribute(out, "x2", end);
            appendAttribute(out, "y1", kHeads - 4);
            appendAttribute(out, "y2", height);
            out += "/>\n";
        }
    }
    const bool severalTeams = page.severalTeams();
    double y = kHeads;
    for (const PlayerFigures& player : page.players) {
        const std::string label = chartLabel(player, severalTeams);
        out += "<text class=\"label\" x=\"0\"";
        appendAttribute(out, "y", y + 15);
        // Counts code points, not bytes, as an accented letter takes more than one byte in UTF-8.
        // textLength makes the text exactly that long, so it is set only on labels of 25
        // characters or more; a short name would be stretched to 190 units.
        if (utf8::codePointCount(label) > kNameFits) {
            appendAttribute(out, "textLength", kNameWidth);
            out += " lengthAdjust=\"spacingAndGlyphs\"";
        }
        out += '>';
        appendHtmlEscaped(out, label);
        out += "</text>\n";
        double panel = kFirstPanel;
        for (const Kind& kind : kKinds) {
            // No attempts means no value, shown as a dash, whereas 0 of 5 is a value with a bar of
            // no length and its number.
            const std::optional<double> share = numericValue(player, kind.column);
            if (share) {
                const std::string text = columnText(player, kind.column);
                // The value is written beside the bar, so the bar needs no title (a page of
                // all players draws thousands of them).
                appendBar(out, kind.cssClass, player, panel, y + 5, *share, kScaleLength, 12, {});
                // Clamped just as in appendBar, so the number stays beside the bar's end. An FG%
                // of 0.4 has its bar from 335 to 369 and the number at 373.
                appendText(out, "value", panel + std::clamp(*share, 0.0, 1.0) * kScaleLength + 4,
                           y + 15, text);
            } else {
                appendText(out, "value none", panel + 4, y + 15, "\u2013");
            }
            // Moves on after a dash too, or the following kinds would land in the wrong panel.
            panel += kPanel;
        }
        y += kRow;
    }
    out += "</svg>\n</figure>\n";
}

void appendGamePointsChart(std::string& out, const SeasonPage& page) {
    constexpr std::size_t kSeries = 5;
    constexpr double kLeft = 36;  // room for the scale's numbers
    constexpr double kRight = 590;
    constexpr double kTop = 10;
    constexpr double kBottom = 210;
    constexpr double kHeight = 236;
    out +=
        "<figure class=\"chart\" id=\"game-points-chart\">\n"
        "<figcaption>Points in each game: the top scorers</figcaption>\n";
    // Ten are ranked for five series, so that leaders without lines in the log can be passed over
    // and the next ones take their place.
    std::vector<Leader> leaders =
        rankLeaders(page.players, {.by = ExportColumn::Ppg, .top = 10, .minGames = page.minGames});
    // The leaders with lines among the games, their lines beside them.
    std::vector<std::pair<const PlayerFigures*, const std::vector<PageGameLine>*>> series;
    for (const Leader& leader : leaders) {
        if (series.size() == kSeries) break;
        // A leader carries figures of its own, so the player is looked up by ID to get the
        // position in page.players. gameLogs is read at that same position and must run parallel
        // to players. The pointers kept in series point into page, which has to stay unchanged
        // while the chart is written.
        const auto player =
            std::find_if(page.players.begin(), page.players.end(),
                         [&](const PlayerFigures& each) { return each.id == leader.figures.id; });
        const auto& lines = page.gameLogs[static_cast<std::size_t>(player - page.players.begin())];
        if (!lines.empty()) series.emplace_back(&*player, &lines);
    }
    if (series.empty()) {
        appendNoData(out, "No player has a game in the log.");
        out += "</figure>\n";
        return;
    }
    // Starting at 1 keeps the top of the scale at 5 or more, so yOf never divides by 0. A most of
    // 23 or 25 gives a top of 25, and 26 gives 30.
    std::int64_t most = 1;
    for (const auto& [player, lines] : series) {
        for (const PageGameLine& entry : *lines) most = std::max(most, entry.line.points());
    }
    // The scale up to a multiple of 5 at or above the most points.
    const std::int64_t top = (most + 4) / 5 * 5;
    // Three games are 277 units apart, at 36, 313 and 590. A single game has no distance to its
    // neighbour, and xOf puts it in the middle, at 313.
    const double step =
        page.games.size() > 1 ? (kRight - kLeft) / static_cast<double>(page.games.size() - 1) : 0;
    const auto xOf = [&](double index) {
        return page.games.size() > 1 ? kLeft + index * step : (kLeft + kRight) / 2;
    };
    // y grows downwards in SVG, so points are subtracted from the bottom: with a top of 25, 0 lies
    // at 210, 15 at 90 and 25 at 10.
    const auto yOf = [&](std::int64_t points) {
        return kBottom - static_cast<double>(points) / static_cast<double>(top) * (kBottom - kTop);
    };
    appendSvgStart(out, "Points in each game of the top scorers", kHeight);
    // The middle mark is a whole number, 12 for a top of 25, and its line is drawn at 12 rather
    // than at 12.5, so line and number agree.
    for (const std::int64_t mark : {std::int64_t{0}, top / 2, top}) {
        out += "<line class=\"scale\"";
        appendAttribute(out, "x1", kLeft);
        appendAttribute(out, "x2", kRight);
        appendAttribute(out, "y1", yOf(mark));
        appendAttribute(out, "y2", yOf(mark));
        out += "/>\n";
        appendText(out, "value", 0, yOf(mark) + 4, std::to_string(mark));
    }
    appendText(out, "value", kLeft, kHeight - 6, "game 1");
    if (page.games.size() > 1) {
        appendText(out, "value end", kRight, kHeight - 6,
                   "game " + std::to_string(page.games.size()));
    }
    // Each game's x and its part of a point's title (" date opponent: "), and the y of the
    // usual points (0 to the top of the scale), each made once for every series.
    std::vector<std::string> xTexts(page.games.size());
    std::vector<std::string> gameTitles(page.games.size());
    for (std::size_t index = 0; index < page.games.size(); ++index) {
        const Game& game = page.games[index].game;
        appendLength(xTexts[index], xOf(static_cast<double>(index)));
        gameTitles[index] += ", ";
        appendHtmlEscaped(gameTitles[index], game.date);
        gameTitles[index] += ' ';
        appendGameOpponentHtml(gameTitles[index], game);
        gameTitles[index] += ": ";
    }
    // Bounds the table at 1001 texts however high the scale goes. A top of 25 makes 26 entries,
    // for 0 to 25.
    constexpr std::int64_t kMostKept = 1000;
    std::vector<std::string> yTexts(static_cast<std::size_t>(std::min(top, kMostKept) + 1));
    for (std::size_t points = 0; points < yTexts.size(); ++points) {
        appendLength(yTexts[points], yOf(static_cast<std::int64_t>(points)));
    }
    // Points outside the table, negative or above 1000, are worked out on the spot by the same
    // formula, so the text does not depend on which way is taken.
    const auto appendY = [&](std::int64_t points) {
        if (points >= 0 && points < static_cast<std::int64_t>(yTexts.size())) {
            out += yTexts[static_cast<std::size_t>(points)];
        } else {
            appendLength(out, yOf(points));
        }
    };
    const bool severalTeams = page.severalTeams();
    std::size_t number = 0;
    std::string label;
    for (const auto& [player, lines] : series) {
        ++number;
        label.clear();
        // Escaped once here and then added as it is to the series title and to each point's title;
        // escaping it again there would show the entities as text.
        appendHtmlEscaped(label, chartLabel(*player, severalTeams));
        out += "<g class=\"series s";
        appendWholeNumber(out, static_cast<std::int64_t>(number));
        out += "\" data-id=\"";
        appendColumnText(out, *player, ExportColumn::Id);
        out += "\"><title>";
        out += label;
        out += "</title>\n<polyline points=\"";
        bool first = true;
        // entry.game is an index into page.games and so into xTexts and gameTitles. Points are
        // joined in the order of the lines, and a game the player has no line for is bridged by a
        // straight stroke.
        for (const PageGameLine& entry : *lines) {
            if (!first) out += ' ';
            first = false;
            out += xTexts[entry.game];
            out += ',';
            appendY(entry.line.points());
        }
        out += "\"/>\n";
        // A second pass, after the polyline, so the circles are painted over the line and can be
        // hovered. A title joins the label, the game's part and the points.
        for (const PageGameLine& entry : *lines) {
            out += "<circle cx=\"";
            out += xTexts[entry.game];
            out += "\" cy=\"";
            appendY(entry.line.points());
            out += "\" r=\"3\"><title>";
            out += label;
            out += gameTitles[entry.game];
            appendWholeNumber(out, entry.line.points());
            out += " points</title></circle>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n<ul class=\"legend\">\n";
    // Counting restarts over the same series in the same order, so each swatch gets the number of
    // its line.
    number = 0;
    for (const auto& [player, lines] : series) {
        out += "<li><span class=\"swatch s";
        appendWholeNumber(out, static_cast<std::int64_t>(++number));
        out += "\"></span>";
        appendHtmlEscaped(out, chartLabel(*player, severalTeams));
        out += "</li>\n";
    }
    out += "</ul>\n</figure>\n";
}

}  // namespace bsk
