/*
 * Checks the season page and its charts as plain strings: helpers build the player rows and the
 * page in memory, the code under test renders them, and the tests search the result or count
 * pieces of it. No HTML parser is involved, so attribute order and spacing are part of what is
 * checked. The tests share no state, and numbers such as widths and counts follow from the rows
 * each test sets up.
 */
#include "exports/season_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "exports/html_text.h"
#include "exports/season_charts.h"

namespace bsk::test {
namespace {

using Column = ExportColumn;

// Counts without overlap, since the search resumes behind each match: "aa" occurs once in "aaa".
// The piece must not be empty, or the search would stay at the same place and not end.
std::size_t countOf(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

// A player whose counts are all 0 and whose quotients are undefined.
PageRow player(int id, std::string last, std::string first = "", std::string team = "") {
    PageRow row;
    for (const ColumnInfo& info : kExportColumns) {
        if (info.kind == ColumnKind::Whole) row[static_cast<std::size_t>(info.column)] = {"0", 0};
    }
    // Set after the loop, so these replace any zero it put there. The text columns get an empty
    // second part because they have no numeric value.
    row[static_cast<std::size_t>(Column::Id)] = {std::to_string(id), id};
    row[static_cast<std::size_t>(Column::LastName)] = {std::move(last), {}};
    row[static_cast<std::size_t>(Column::FirstName)] = {std::move(first), {}};
    row[static_cast<std::size_t>(Column::Team)] = {std::move(team), {}};
    return row;
}

// Text and value are given separately and nothing checks that they agree; a test can tell which of
// the two the page used.
void set(PageRow& row, Column column, std::string text, double value) {
    row[static_cast<std::size_t>(column)] = {std::move(text), value};
}

// Without a team the page covers all players. The totals are a zero row, not a sum of the given
// players, so tests must not expect sums in the footer.
SeasonPage pageOf(std::vector<PageRow> players, std::optional<std::string> team = {}) {
    SeasonPage page;
    page.team = std::move(team);
    page.date = {2026, 12, 21, 9, 30, 0};
    page.players = std::move(players);
    page.totals = player(0, "");
    return page;
}

TEST(HtmlText, EscapesMarkupCharactersAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"Smith", "Smith"},
        {"<script>", "&lt;script&gt;"},
        {"A & B", "A &amp; B"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"M\xC3\xBCller \xE2\x86\x90", "M\xC3\xBCller \xE2\x86\x90"},  // UTF-8 passes through
    };
    for (const Case& c : cases) {
        // Starting from "x" shows that the function appends and leaves what is already there.
        std::string out = "x";
        appendHtmlEscaped(out, c.text);
        EXPECT_EQ(out, "x" + std::string(c.escaped)) << c.text;
    }
}

TEST(SeasonPage, TitleIsTheTeamOrAllPlayersAndTheDateIsShown) {
    const std::string all = seasonPageHtml(pageOf({player(2, "Smith")}));
    EXPECT_NE(all.find("<title>All players: season statistics</title>"), std::string::npos);
    EXPECT_NE(all.find("<h1>All players</h1>"), std::string::npos);
    EXPECT_NE(all.find("<time datetime=\"2026-12-21\">21 December 2026</time>"), std::string::npos);
    // The closing tag makes this a check of the singular: "1 players</p>" would not match.
    EXPECT_NE(all.find("1 player</p>"), std::string::npos);

    const std::string team = seasonPageHtml(pageOf({player(2, "Smith")}, "Hawks & <Co>"));
    EXPECT_NE(team.find("<h1>Hawks &amp; &lt;Co&gt;</h1>"), std::string::npos);
    EXPECT_NE(team.find("<title>Hawks &amp; &lt;Co&gt;: season statistics</title>"),
              std::string::npos);
}

TEST(SeasonPage, EveryPlayerIsInEachTableInIdOrderWithTotals) {
    const std::string html =
        seasonPageHtml(pageOf({player(2, "Adams"), player(3, "Baker"), player(5, "Clark")}));
    // One header name per table is not enough: the counts of 3 below mean each player appears once
    // for each of the three tables.
    EXPECT_EQ(countOf(html, "<table class=\"stats\">"), 3u);
    EXPECT_EQ(countOf(html, "<tfoot><tr><th scope=\"row\" colspan=\"4\">Totals</th>"), 3u);
    EXPECT_EQ(countOf(html, "<td>Adams</td>"), 3u);
    EXPECT_EQ(countOf(html, "<td>Clark</td>"), 3u);
    // find returns the first occurrence, so the order is compared where each name first appears.
    const std::size_t adams = html.find("<td>Adams</td>");
    const std::size_t baker = html.find("<td>Baker</td>");
    const std::size_t clark = html.find("<td>Clark</td>");
    EXPECT_LT(adams, baker);
    EXPECT_LT(baker, clark);
    EXPECT_NE(html.find("3 players</p>"), std::string::npos);
}

TEST(SeasonPage, ShowsTheGivenTextsWithExactSortValuesAndADashWhenUndefined) {
    PageRow row = player(2, "Adams");
    set(row, Column::FtPct, "0.667", 2.0 / 3.0);
    set(row, Column::Fta, "3", 3);
    const std::string html = seasonPageHtml(pageOf({row}));
    // The cell shows the rounded text, while data-v carries the shortest digits that read back as
    // the same double. Sorting by 0.667 would treat slightly different quotients as equal.
    EXPECT_NE(html.find("<td data-v=\"0.6666666666666666\">0.667</td>"), std::string::npos);
    // A whole number's text is already exact, so no data-v is expected.
    EXPECT_NE(html.find("<td>3</td>"), std::string::npos);
    // Undefined: every percentage but FT% of the player, in the tables and the totals.
    EXPECT_GT(countOf(html, "<td class=\"none\">\u2013</td>"), 10u);
}

TEST(SeasonPage, TextsFromTheFileNeverBecomeMarkup) {
    // The points average below puts this player among the leaders; pointsLeaders leaves out a row
    // without one.
    PageRow row = player(2, "<script>alert(1)</script>", "Tom & Jerry", "\"Hawks\"");
    set(row, Column::Ppg, "5.0", 5);
    const std::string html = seasonPageHtml(pageOf({row}, "<b>"));
    EXPECT_EQ(html.find("<script>alert"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(countOf(html, "<script>"), 1u);  // the page's own
    // The name is still shown, as text, once in each of the three tables.
    EXPECT_EQ(countOf(html, "<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), 3u);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;, Tom &amp; Jerry"),
              std::string::npos);  // the chart label
    EXPECT_EQ(countOf(html, "<td>&quot;Hawks&quot;</td>"), 3u);
}

TEST(SeasonPage, NothingIsFetched) {
    // Both values are set so that the charts have bars and their markup is searched too.
    PageRow row = player(2, "Adams");
    set(row, Column::Ppg, "5.0", 5);
    set(row, Column::FtPct, "0.500", 0.5);
    const std::string html = seasonPageHtml(pageOf({row}));
    for (const std::string_view fetching :
         {"src=", "url(", "@import", "<img", "<iframe", "fetch(", "XMLHttpRequest"}) {
        EXPECT_EQ(html.find(fetching), std::string::npos) << fetching;
    }
    // The only href is the empty data: icon, which keeps a browser from requesting a favicon by
    // itself.
    EXPECT_EQ(countOf(html, "href="), 1u);
    EXPECT_NE(html.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

TEST(SeasonPage, AnEmptySelectionSaysThereAreNoPlayers) {
    const std::string team = seasonPageHtml(pageOf({}, "Hawks"));
    EXPECT_NE(team.find("There are no players in this team."), std::string::npos);
    EXPECT_NE(team.find("0 players</p>"), std::string::npos);
    // With no players neither a table nor a chart is drawn, and the message depends on whether a
    // team was chosen.
    EXPECT_EQ(team.find("<table"), std::string::npos);
    EXPECT_EQ(team.find("<svg"), std::string::npos);
    EXPECT_NE(seasonPageHtml(pageOf({})).find("There are no players on file."), std::string::npos);
}

TEST(SeasonCharts, LeadersAreHighestFirstEqualValuesInIdOrderAtMostTheCount) {
    std::vector<PageRow> players;
    const double points[] = {4, 9, 9, -1, 12, 0, 7};  // -1: undefined
    for (int index = 0; index < 7; ++index) {
        players.push_back(player(index + 2, "P" + std::to_string(index)));
        // Index 3 gets no average at all, which is different from the 0 at index 5.
        if (points[index] >= 0) set(players.back(), Column::Ppg, "x", points[index]);
    }
    const SeasonPage page = pageOf(players);
    // By value: 12 at index 4, 9 at 1 and 2 in id order, 7 at 6, 4 at 0 and 0 at 5. Zero still
    // ranks, while the undefined index 3 is missing even though the limit of 10 leaves room.
    EXPECT_EQ(pointsLeaders(page, 10), (std::vector<std::size_t>{4, 1, 2, 6, 0, 5}));
    EXPECT_EQ(pointsLeaders(page, 2), (std::vector<std::size_t>{4, 1}));
    EXPECT_TRUE(pointsLeaders(pageOf({player(2, "A")}), 10).empty());
}

TEST(SeasonCharts, BarsFollowTheValues) {
    std::vector<PageRow> players;
    // Ids run from 2 to 13 and averages from 0 to 11, so the ten leaders are ids 13 down to 4.
    for (int index = 0; index < 12; ++index) {
        players.push_back(player(index + 2, "P" + std::to_string(index)));
        set(players.back(), Column::Ppg, std::to_string(index), index);
    }
    set(players[0], Column::FtPct, "0.500", 0.5);
    set(players[0], Column::FgPct, "1.250", 1.25);  // a damaged record: drawn to the scale's end
    const SeasonPage page = pageOf(players);
    std::string points;
    appendPointsChart(points, page);
    EXPECT_EQ(countOf(points, "<rect class=\"bar points\""), 10u);
    // Id 13 has the highest average, 11, and its bar takes the full width of 520.
    EXPECT_NE(points.find("data-id=\"13\" x=\"0\" y=\"20\" width=\"520\""), std::string::npos);
    EXPECT_NE(points.find("<title>P11: 11</title>"), std::string::npos);
    // The opening quote in the search keeps id 13 from matching.
    EXPECT_EQ(points.find("data-id=\"3\""), std::string::npos);  // 11th and 12th left out

    std::string shooting;
    appendShootingChart(shooting, page);
    EXPECT_EQ(countOf(shooting, "<rect class=\"bar "), 2u);
    // Half of the 85 wide scale: 0.5 times 85 is 42.5.
    EXPECT_NE(
        shooting.find(
            "class=\"bar ft\" data-id=\"2\" x=\"200\" y=\"29\" width=\"42.5\" height=\"12\"/>"),
        std::string::npos);
    // 1.25 would give 106.25 but stops at 85.
    EXPECT_NE(shooting.find(
                  "class=\"bar fg\" data-id=\"2\" x=\"335\" y=\"29\" width=\"85\" height=\"12\"/>"),
              std::string::npos);
    // Twelve players with three percentages make 36 places; two hold bars, so 34 are marked as
    // having no value.
    EXPECT_EQ(countOf(shooting, "<text class=\"value none\""), 12u * 3 - 2);
}

TEST(SeasonCharts, LongNamesAreNarrowedToTheirColumn) {
    // 24 characters fit; the U-umlaut is one character of two bytes.
    const SeasonPage page =
        pageOf({player(2, "Abcdefghijklmnopqrs", "Ann"), player(3, "Abcdefghijklmnopqrst", "Ann"),
                player(4, "\xC3\x9C" + std::string(18, 'x'), "Ann")});
    std::string shooting;
    appendShootingChart(shooting, page);
    // The labels have 24, 25 and 24 characters, counting ", Ann" as five. Only the second is
    // narrowed; the third takes 25 bytes, so counting bytes would give two here.
    EXPECT_EQ(countOf(shooting, "textLength=\"190\" lengthAdjust=\"spacingAndGlyphs\">"), 1u);
    EXPECT_NE(shooting.find("lengthAdjust=\"spacingAndGlyphs\">Abcdefghijklmnopqrst, Ann<"),
              std::string::npos);
}

// The comma appears only between two names, and the id stands in when both are empty.
TEST(SeasonCharts, PlayerLabels) {
    EXPECT_EQ(playerLabel(player(2, "Smith", "Ann")), "Smith, Ann");
    EXPECT_EQ(playerLabel(player(2, "Smith")), "Smith");
    EXPECT_EQ(playerLabel(player(2, "", "Ann")), "Ann");
    EXPECT_EQ(playerLabel(player(7, "")), "ID 7");
}

}  // namespace
}  // namespace bsk::test
