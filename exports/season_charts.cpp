/*
 * Appends two SVG charts to an HTML string from rows whose texts and values are already formed.
 * Small helpers write lengths, attributes, text and bars; the two chart functions hold the layout
 * and work downwards with a running y. A bar's length comes from a figure's value and the number
 * written next to it from the figure's text, so no statistic is rounded here. Player names pass
 * through helpers that escape them, while class names, chart labels and no-data notes are appended
 * as they are and come from literals.
 */
#include "exports/season_charts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "exports/html_text.h"

namespace bsk {

namespace {

constexpr double kChartWidth = 600;

const PageFigure& figure(const PageRow& row, ExportColumn column) {
    return row[static_cast<std::size_t>(column)];
}

// A coordinate or length with one decimal, without it when it is 0.
void appendLength(std::string& out, double length) {
    std::array<char, 32> digits{};
    // to_chars writes a point whatever the locale, and both SVG and the test for a final ".0"
    // below depend on that.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), length,
                                      std::chars_format::fixed, 1);
    char* end = result.ptr;
    // "600.0" is cut to "600" and "0.0" to "0", while "346.7" keeps its decimal.
    if (end - digits.data() >= 2 && end[-1] == '0' && end[-2] == '.') end -= 2;
    out.append(digits.data(), end);
}

void appendAttribute(std::string& out, std::string_view name, double length) {
    out += ' ';
    out += name;
    out += "=\"";
    appendLength(out, length);
    out += '"';
}

// The opening tag of a chart's svg element, its size in user units.
void appendSvgStart(std::string& out, std::string_view label, double height) {
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"";
    out += label;
    out += "\" viewBox=\"0 0 ";
    appendLength(out, kChartWidth);
    out += ' ';
    appendLength(out, height);
    out += '"';
    appendAttribute(out, "width", kChartWidth);
    appendAttribute(out, "height", height);
    out += ">\n";
}

// SVG places text by its baseline, so y is the foot of the letters, not their top. The text is
// escaped here; callers pass it raw.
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
void appendBar(std::string& out, std::string_view cssClass, const PageRow& player, double x,
               double y, double share, double full, double height, std::string_view title) {
    out += "<rect class=\"bar ";
    out += cssClass;
    out += "\" data-id=\"";
    appendHtmlEscaped(out, figure(player, ExportColumn::Id).text);
    out += '"';
    appendAttribute(out, "x", x);
    appendAttribute(out, "y", y);
    // SVG allows no negative width, and a share above 1 would run past the room kept for the bar,
    // so both are cut off here.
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

void appendNoData(std::string& out, std::string_view text) {
    out += "<p class=\"none\">";
    out += text;
    out += "</p>\n";
}

}  // namespace

std::vector<std::size_t> pointsLeaders(const SeasonPage& page, std::size_t count) {
    std::vector<std::size_t> leaders;
    for (std::size_t index = 0; index < page.players.size(); ++index) {
        // Players without a points value are left out before the sort, because the comparison
        // below dereferences the value.
        if (figure(page.players[index], ExportColumn::Ppg).value) leaders.push_back(index);
    }
    const auto points = [&page](std::size_t index) {
        return *figure(page.players[index], ExportColumn::Ppg).value;
    };
    // The players are in ID order, so a stable sort keeps equal values in ID order.
    std::stable_sort(leaders.begin(), leaders.end(),
                     [&](std::size_t a, std::size_t b) { return points(a) > points(b); });
    if (leaders.size() > count) leaders.resize(count);
    return leaders;
}

std::string playerLabel(const PageRow& player) {
    std::string label = figure(player, ExportColumn::LastName).text;
    const std::string& first = figure(player, ExportColumn::FirstName).text;
    // With only a first name the label is that name without a comma; the ID stands in when both
    // names are empty. The result is not escaped yet.
    if (!first.empty()) label += label.empty() ? first : ", " + first;
    if (label.empty()) label = "ID " + figure(player, ExportColumn::Id).text;
    return label;
}

void appendPointsChart(std::string& out, const SeasonPage& page) {
    // One row holds the label's baseline at 14 and the bar from 20 to 36, which leaves 8 units
    // before the next row.
    constexpr double kRow = 44;
    constexpr double kBarLength = 520;  // leaves room for the value after the leader's bar
    out +=
        "<figure class=\"chart\" id=\"points-chart\">\n"
        "<figcaption>Points per game: the leaders</figcaption>\n";
    const std::vector<std::size_t> leaders = pointsLeaders(page, 10);
    if (leaders.empty()) {
        appendNoData(out, "No player has played a game yet.");
    } else {
        const double most = *figure(page.players[leaders.front()], ExportColumn::Ppg).value;
        appendSvgStart(out, "Points per game of the leaders",
                       kRow * static_cast<double>(leaders.size()));
        double y = 0;
        for (const std::size_t index : leaders) {
            const PageRow& player = page.players[index];
            const PageFigure& points = figure(player, ExportColumn::Ppg);
            // The leaders are sorted, so most is the largest value. It can be 0 when nobody has
            // scored, and the test avoids 0 / 0. With a leader at 25 and this player at 20 the
            // share is 0.8 and the bar 416 long.
            const double share = most > 0 ? *points.value / most : 0;
            const std::string label = playerLabel(player);
            appendText(out, "label", 0, y + 14, label);
            appendBar(out, "points", player, 0, y + 20, share, kBarLength, 16,
                      label + ": " + points.text);
            // The same clamp as in appendBar, so that the number starts 6 units after the drawn
            // end of the bar.
            appendText(out, "value", std::clamp(share, 0.0, 1.0) * kBarLength + 6, y + 33,
                       points.text);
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
    // This order is used for the legend and for each player's bars alike. kPlayer below reckons
    // with three bars, so it must change together with this list.
    constexpr std::array<Kind, 3> kKinds{{
        {ExportColumn::FtPct, "FT%", "ft"},
        {ExportColumn::FgPct, "FG%", "fg"},
        {ExportColumn::Fg3Pct, "3P%", "p3"},
    }};
    constexpr double kLegend = 26;
    constexpr double kName = 18;
    constexpr double kBarStep = 14;
    constexpr double kGap = 10;
    // 18 + 3 * 14 + 10 = 70 units for each player.
    constexpr double kPlayer = kName + 3 * kBarStep + kGap;
    constexpr double kScaleStart = 40;
    constexpr double kScaleLength = 480;  // 1.000

    out +=
        "<figure class=\"chart\" id=\"shooting-chart\">\n"
        "<figcaption>Shooting percentages</figcaption>\n";
    if (page.players.empty()) {
        appendNoData(out, "No players.");
        // The early return has to close the figure itself, since the closing tags at the end of
        // the function are not reached.
        out += "</figure>\n";
        return;
    }
    // The height must be known before the svg tag is written: 12 players give 26 + 12 * 70 = 866.
    const double height = kLegend + kPlayer * static_cast<double>(page.players.size());
    appendSvgStart(out, "FT, FG and 3P percentages of every player", height);
    double x = kScaleStart;
    for (const Kind& kind : kKinds) {
        out += "<rect class=\"key ";
        out += kind.cssClass;
        out += '"';
        appendAttribute(out, "x", x);
        out += " y=\"4\" width=\"12\" height=\"12\"/>\n";
        appendText(out, "label", x + 16, 15, kind.label);
        x += 80;
    }
    // The ends of the scale, 0 and 1.000.
    for (const double end : {kScaleStart, kScaleStart + kScaleLength}) {
        // The lines stand at x 40 and 520 and run from below the legend to the bottom. SVG paints
        // in document order, so bars written later lie over them.
        out += "<line class=\"scale\"";
        appendAttribute(out, "x1", end);
        appendAttribute(out, "x2", end);
        appendAttribute(out, "y1", kLegend);
        appendAttribute(out, "y2", height);
        out += "/>\n";
    }
    double y = kLegend;
    for (const PageRow& player : page.players) {
        const std::string label = playerLabel(player);
        appendText(out, "label", 0, y + 13, label);
        double barY = y + kName;
        for (const Kind& kind : kKinds) {
            const PageFigure& share = figure(player, kind.column);
            appendText(out, "kind", 0, barY + 10, kind.label);
            // An undefined percentage differs from one of 0: the former gets a dash and no bar,
            // the latter a bar of width 0 with its number.
            if (share.value) {
                // The value is written beside the bar, so the bar needs no title (a page of
                // all players draws thousands of them).
                appendBar(out, kind.cssClass, player, kScaleStart, barY, *share.value, kScaleLength,
                          11, {});
                appendText(out, "value",
                           kScaleStart + std::clamp(*share.value, 0.0, 1.0) * kScaleLength + 6,
                           barY + 10, share.text);
            } else {
                appendText(out, "value none", kScaleStart + 6, barY + 10, "\u2013");
            }
            barY += kBarStep;
        }
        y += kPlayer;
    }
    out += "</svg>\n</figure>\n";
}

}  // namespace bsk
