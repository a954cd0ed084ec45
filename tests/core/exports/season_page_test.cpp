/*
 * Checks the HTML season page and its charts by building player figures in memory, rendering them
 * to a string and searching that string for literal markup. player and scorers make the figures,
 * pageOf sums them into a SeasonPage, and seasonPageHtml or one of the chart functions renders it;
 * countOf and barIds read the result back. One test goes through a data file on disk, to check how
 * a team selection picks players. Since the expected texts are literal, a change to attributes,
 * column order or rounding has to be matched here.
 */
#include "core/exports/season_page.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/exports/html_text.h"
#include "core/exports/season_charts.h"
#include "support/data_file_builder.h"
#include "support/temp_dir.h"

namespace bsk::test {
namespace {

// Counts occurrences that do not overlap, resuming behind the end of each match. The piece must
// not be empty: the position would then stop moving and the loop would not end.
std::size_t countOf(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size())) {
        ++count;
    }
    return count;
}

PlayerFigures player(std::int32_t id, const PlayerData& data) {
    return playerFigures(id, playerRecord(data));
}

SeasonPage pageOf(std::vector<PlayerFigures> players, std::optional<std::string> team = {}) {
    SeasonPage page;
    page.team = std::move(team);
    page.date = {2026, 12, 21, 9, 30, 0};
    // The totals are summed while players still holds the figures; after the move below there
    // would be nothing left to add.
    for (const PlayerFigures& figures : players) addFigures(page.totals, figures);
    page.players = std::move(players);
    return page;
}

// Players 2, 3, ... scoring points[i] per game (a free throw each point, in one game); a
// negative entry is a player without a game.
std::vector<PlayerFigures> scorers(const std::vector<int>& points) {
    std::vector<PlayerFigures> players;
    for (std::size_t index = 0; index < points.size(); ++index) {
        // The name carries the index and the id is the index plus 2: scorers({4, 9}) gives P0 with
        // id 2 and P1 with id 3. The ids expected by the chart tests follow from this.
        PlayerData data{.lastName = "P" + std::to_string(index)};
        // A negative entry leaves games at its default, while 0 is a player who played without
        // scoring. The points chart leaves out the first and draws the second.
        if (points[index] >= 0) {
            data.games = 1;
            data.ftAttempts = data.ftMade = static_cast<std::int16_t>(points[index]);
        }
        players.push_back(player(static_cast<std::int32_t>(index) + 2, data));
    }
    return players;
}

// The data-id values of the chart's bars, in order.
std::vector<std::string> barIds(std::string_view chart) {
    std::vector<std::string> ids;
    constexpr std::string_view kId = "data-id=\"";
    for (std::size_t at = chart.find(kId); at != std::string_view::npos;
         at = chart.find(kId, at + 1)) {
        const std::size_t start = at + kId.size();
        ids.emplace_back(chart.substr(start, chart.find('"', start) - start));
    }
    return ids;
}

TEST(HtmlText, EscapesMarkupCharactersAndKeepsTheRest) {
    struct Case {
        std::string_view text;
        std::string_view escaped;
    };
    // An ampersand is escaped even where it already begins an entity, since the input counts as
    // plain text. In the longer cases the position matters: the less-than sign after "fifteen
    // bytes.." is the 16th byte and the greater-than sign of the last case the 32nd, each the last
    // of its piece.
    const Case cases[] = {
        {"", ""},
        {"Smith", "Smith"},
        {"<script>", "&lt;script&gt;"},
        {"A & B", "A &amp; B"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"},
        {"M\xC3\xBCller \xE2\x86\x90", "M\xC3\xBCller \xE2\x86\x90"},  // UTF-8 passes through
        // Texts longer than a piece of sixteen bytes: plain, a character to escape in the
        // first piece, as a piece's last byte, in a later piece, in the tail after the pieces.
        {"Very long last name of a player", "Very long last name of a player"},
        {"A&very long last name of a player", "A&amp;very long last name of a player"},
        {"fifteen bytes..<sixteen more by", "fifteen bytes..&lt;sixteen more by"},
        {"sixteen bytes, a sixteen bytes, b\"", "sixteen bytes, a sixteen bytes, b&quot;"},
        {"thirty-two bytes of plain text.. and a tail's '",
         "thirty-two bytes of plain text.. and a tail&#39;s &#39;"},
        {"0123456789abcdef0123456789abcde>", "0123456789abcdef0123456789abcde&gt;"},
    };
    for (const Case& c : cases) {
        // Starting from a text that is not empty shows that the function appends and keeps what
        // was there.
        std::string out = "x";
        appendHtmlEscaped(out, c.text);
        EXPECT_EQ(out, "x" + std::string(c.escaped)) << c.text;
    }
}

TEST(SeasonPage, TitleIsTheTeamOrAllPlayersAndTheDateIsShown) {
    const std::string all = seasonPageHtml(pageOf({player(2, {.lastName = "Smith"})}));
    EXPECT_NE(all.find("<title>All players: season statistics</title>"), std::string::npos);
    EXPECT_NE(all.find("<h1>All players</h1>"), std::string::npos);
    EXPECT_NE(all.find("<time datetime=\"2026-12-21\">21 December 2026</time>"), std::string::npos);
    EXPECT_NE(all.find("1 player</p>"), std::string::npos);

    const std::string team = seasonPageHtml(pageOf({player(2, {.lastName = "Smith"})}, "H & <C>"));
    EXPECT_NE(team.find("<h1>H &amp; &lt;C&gt;</h1>"), std::string::npos);
    EXPECT_NE(team.find("<title>H &amp; &lt;C&gt;: season statistics</title>"), std::string::npos);
}

TEST(SeasonPage, EveryPlayerIsInEachTableInIdOrderWithTotals) {
    const std::string html =
        seasonPageHtml(pageOf({player(2, {.lastName = "Adams"}), player(3, {.lastName = "Baker"}),
                               player(5, {.lastName = "Clark"})}));
    EXPECT_EQ(countOf(html, "<table class=\"stats\">"), 3u);
    EXPECT_EQ(countOf(html, "<tfoot><tr><th scope=\"row\" colspan=\"4\">Totals</th>"), 3u);
    EXPECT_EQ(countOf(html, "<tr><td>5</td><td>Clark</td>"), 3u);
    // The order is compared at the first place of each name. A lost Adams or Baker would be npos,
    // the greatest value, and fail one of the comparisons; Clark's presence is shown by the count
    // above.
    const std::size_t adams = html.find("<td>Adams</td>");
    const std::size_t baker = html.find("<td>Baker</td>");
    const std::size_t clark = html.find("<td>Clark</td>");
    EXPECT_LT(adams, baker);
    EXPECT_LT(baker, clark);
    EXPECT_NE(html.find("3 players</p>"), std::string::npos);
}

TEST(SeasonPage, ShowsTheExportTextsWithExactSortValuesAndADashWhenUndefined) {
    // 2 of 3 free throws: the cell shows 0.667, while data-v keeps the double in full, so sorting
    // does not depend on the rounded text. Adams is the sole player, so the totals row repeats the
    // value.
    const PlayerFigures adams =
        player(2, {.lastName = "Adams", .games = 3, .ftAttempts = 3, .ftMade = 2});
    const std::string html = seasonPageHtml(pageOf({adams}));
    EXPECT_EQ(columnText(adams, ExportColumn::FtPct), "0.667");
    EXPECT_EQ(countOf(html, "<td data-v=\"0.6666666666666666\">0.667</td>"), 2u);  // and totals
    EXPECT_NE(html.find("<td>3</td><td>2</td><td>3</td><td data-v"), std::string::npos);
    // Undefined: 2P%, 3P%, FG%, eFG% (TS% counts the free throws) and AST/TOV, in the player's
    // row and in the totals.
    EXPECT_EQ(countOf(html, "<td class=\"none\">\u2013</td>"), 2u * 5);
}

// Dividing the sums differs from averaging the players: 1 of 4 and 2 of 2 make 3 of 6, which is
// 0.500, where the mean of 0.250 and 1.000 would be 0.625.
TEST(SeasonPage, TotalsAreTheQuotientsOfTheSums) {
    const std::string html = seasonPageHtml(
        pageOf({player(2, {.games = 2, .ftAttempts = 4, .ftMade = 1}),
                player(3, {.games = 1, .ftAttempts = 2, .ftMade = 2, .assists = 3})}));
    const std::string totals = html.substr(html.rfind("<tfoot>"));
    // Personal: G, PF, TOV, AST, AST/TOV, APG, REB, RPG, PTS, PPG; 3 points in 3 games.
    EXPECT_NE(totals.find("<td>3</td><td>0</td><td>0</td><td>3</td><td class=\"none\">\u2013</td>"
                          "<td data-v=\"1\">1.0</td><td>0</td><td data-v=\"0\">0.0</td><td>3</td>"
                          "<td data-v=\"1\">1.0</td>"),
              std::string::npos);
    const std::string offensive = html.substr(html.find("<tfoot>"));
    EXPECT_NE(offensive.find("<td>3</td><td>3</td><td>6</td><td data-v=\"0.5\">0.500</td>"),
              std::string::npos);
}

TEST(SeasonPage, TextsFromTheFileNeverBecomeMarkup) {
    // The escaped forms are looked for as well as the raw ones, so that a text dropped altogether
    // does not pass.
    const std::string html = seasonPageHtml(pageOf({player(2, {.lastName = "<script>x()</script>",
                                                               .firstName = "Tom & Jerry",
                                                               .team = "\"Hawks\"\x1b",
                                                               .games = 1})},
                                                   "<b>"));
    EXPECT_EQ(html.find("<script>x"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(countOf(html, "<script>"), 1u);  // the page's own
    EXPECT_EQ(countOf(html, "<td>&lt;script&gt;x()&lt;/script&gt;</td>"), 3u);
    EXPECT_NE(html.find("&lt;script&gt;x()&lt;/script&gt;, Tom &amp; Jerry"),
              std::string::npos);                                      // the chart labels
    EXPECT_EQ(countOf(html, "<td>&quot;Hawks&quot;\u2190</td>"), 3u);  // ESC as its glyph
}

TEST(SeasonPage, NothingIsFetched) {
    const std::string html =
        seasonPageHtml(pageOf({player(2, {.games = 1, .ftAttempts = 2, .ftMade = 1})}));
    for (const std::string_view fetching :
         {"src=", "url(", "@import", "<img", "<iframe", "fetch(", "XMLHttpRequest"}) {
        EXPECT_EQ(html.find(fetching), std::string::npos) << fetching;
    }
    // The one link is an icon with empty data, which keeps a browser from asking for a favicon by
    // itself.
    EXPECT_EQ(countOf(html, "href="), 1u);
    EXPECT_NE(html.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
    EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

TEST(SeasonPage, AnEmptySelectionSaysThereAreNoPlayers) {
    const std::string team = seasonPageHtml(pageOf({}, "Hawks"));
    EXPECT_NE(team.find("There are no players in this team."), std::string::npos);
    EXPECT_NE(team.find("0 players</p>"), std::string::npos);
    EXPECT_EQ(team.find("<table"), std::string::npos);
    EXPECT_EQ(team.find("<svg"), std::string::npos);
    EXPECT_NE(seasonPageHtml(pageOf({})).find("There are no players on file."), std::string::npos);
}

TEST(SeasonPage, ReadsTheSelectedPlayersWithTheirTotals) {
    TempDir dir;
    // The selection has the form stored on file: 5 letters, the byte 0x81 and 14 blanks make 20.
    // The page's team is the same name trimmed and in UTF-8, where 0x81 becomes the u-umlaut.
    const std::string hawks = "Hawks\x81" + std::string(14, ' ');  // as typed: 20 cells
    writeDataFile(dir / kDataFileName, {{.lastName = "A", .team = hawks, .games = 2},
                                        {.lastName = "B", .team = "Owls", .games = 4},
                                        {.lastName = "C", .team = hawks, .games = 3}});
    DataFile file(dir.path());
    file.open(DataFile::Access::ReadShared);
    ASSERT_EQ(file.status(), file_status::Ok);
    const SeasonPage page = readSeasonPage(file, hawks, {2026, 1, 2});
    EXPECT_EQ(page.team, "Hawks\u00FC");
    EXPECT_EQ(page.date.day, 2);
    ASSERT_EQ(page.players.size(), 2u);
    // Ids follow the place in the file from 2 on, so leaving out B, id 3, makes a gap and does not
    // renumber C.
    EXPECT_EQ(page.players[0].id, 2);
    EXPECT_EQ(page.players[1].id, 4);
    EXPECT_EQ(page.totals.games, 5);
    const SeasonPage all = readSeasonPage(file, "ALL", {2026, 1, 2});
    EXPECT_FALSE(all.team);
    EXPECT_EQ(all.players.size(), 3u);
    EXPECT_EQ(all.totals.games, 9);
}

TEST(SeasonPage, TotalsOfAFullFileOfHighScorersFit) {
    // 32767 is the greatest value of a signed 16-bit count. Each game is worth 1 + 2 + 3 = 6
    // points, as threes are counted apart from the field goals.
    const PlayerFigures most = player(2, {.games = 32767,
                                          .ftAttempts = 32767,
                                          .ftMade = 32767,
                                          .fgAttempts = 32767,
                                          .fgMade = 32767,
                                          .threeAttempts = 32767,
                                          .threeMade = 32767});
    // The points come to more than 2 to the 32nd, 4294967296, so a 32-bit total would overflow.
    // With as many shots of each kind as games, the average must still be 6.0.
    PlayerFigures totals;
    for (int count = 0; count < 32766; ++count) addFigures(totals, most);
    EXPECT_EQ(columnText(totals, ExportColumn::Pts), "6441861132");  // 32766 * 6 * 32767
    EXPECT_EQ(columnText(totals, ExportColumn::Ppg), "6.0");
    EXPECT_EQ(columnText(totals, ExportColumn::FgPct), "1.000");
}

TEST(SeasonCharts, LeadersAreHighestFirstEqualValuesInIdOrderAtMostTen) {
    std::string chart;
    // Ids and points are 2: 4, 3: 9, 4: 9, 5: no game, 6: 12, 7: 0 and 8: 7. So 6 leads, 3 comes
    // before 4, 7 is last and 5 has no bar.
    appendPointsChart(chart, pageOf(scorers({4, 9, 9, -1, 12, 0, 7})));
    EXPECT_EQ(barIds(chart), (std::vector<std::string>{"6", "3", "4", "8", "2", "7"}));

    chart.clear();  // ties at the tenth place: ten bars all the same
    appendPointsChart(chart, pageOf(scorers({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})));
    EXPECT_EQ(barIds(chart).size(), 10u);
    // Ids 2 to 13 are tied, and the lowest ten of them end at 11.
    EXPECT_EQ(barIds(chart).back(), "11");

    chart.clear();
    appendPointsChart(chart, pageOf(scorers({-1, -1})));
    EXPECT_NE(chart.find("No player has played a game yet."), std::string::npos);
    EXPECT_EQ(chart.find("<svg"), std::string::npos);
}

TEST(SeasonCharts, BarsFollowTheValues) {
    std::string points;
    // Ids 2 to 13 score 0 to 11. The best fills the full width of 520; id 8 with 6 points is
    // sixth, five steps of 44 below the first bar at 20, so its y is 240 and its width 520 * 6 /
    // 11 = 283.6.
    appendPointsChart(points, pageOf(scorers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})));
    EXPECT_EQ(countOf(points, "<rect class=\"bar points\""), 10u);
    EXPECT_NE(points.find("data-id=\"13\" x=\"0\" y=\"20\" width=\"520\""), std::string::npos);
    EXPECT_NE(points.find("data-id=\"8\" x=\"0\" y=\"240\" width=\"283.6\""),  // 6 / 11
              std::string::npos);
    EXPECT_NE(points.find("<title>P11: 11.0</title>"), std::string::npos);
    EXPECT_EQ(points.find("data-id=\"3\""), std::string::npos);  // 11th and 12th left out

    // A damaged record (made above attempted) is drawn to the end of the scale.
    std::string shooting;
    // Free throws, 1 of 2, fill half of a scale of 85, which is 42.5. Field goals, 5 of 4, are
    // 1.25: the bar stops at 85 while the text still says 1.250.
    appendShootingChart(
        shooting,
        pageOf({player(2, {.games = 1, .ftAttempts = 2, .ftMade = 1, .fgAttempts = 4, .fgMade = 5}),
                player(3, {.games = 1})}));
    EXPECT_EQ(countOf(shooting, "<rect class=\"bar "), 2u);
    EXPECT_NE(
        shooting.find(
            "class=\"bar ft\" data-id=\"2\" x=\"200\" y=\"29\" width=\"42.5\" height=\"12\"/>"),
        std::string::npos);
    EXPECT_NE(shooting.find(
                  "class=\"bar fg\" data-id=\"2\" x=\"335\" y=\"29\" width=\"85\" height=\"12\"/>"),
              std::string::npos);
    EXPECT_NE(shooting.find(">1.250</text>"), std::string::npos);
    // Player 3 has no attempts, which gives three undefined values, and player 2 has no threes,
    // which gives one. An undefined value has a text but no bar.
    EXPECT_EQ(countOf(shooting, "<text class=\"value none\""), 3u + 1);
}

TEST(SeasonCharts, LongNamesAreNarrowedToTheirColumn) {
    // 24 characters fit; the u-umlaut (0x81) is one character of two bytes in UTF-8.
    const SeasonPage page =
        pageOf({player(2, {.lastName = "Abcdefghijklmnopqrs", .firstName = "Ann"}),
                player(3, {.lastName = "Abcdefghijklmnopqrst", .firstName = "Ann"}),
                player(4, {.lastName = "\x81" + std::string(18, 'x'), .firstName = "Ann"})});
    std::string shooting;
    appendShootingChart(shooting, page);
    // The letters a to s are 19 and make 24 with the comma, the blank and Ann; one letter more is
    // 25 and gets narrowed. The third label is 24 characters but 25 bytes, so counting bytes would
    // give 2 here.
    EXPECT_EQ(countOf(shooting, "textLength=\"190\" lengthAdjust=\"spacingAndGlyphs\">"), 1u);
    EXPECT_NE(shooting.find("lengthAdjust=\"spacingAndGlyphs\">Abcdefghijklmnopqrst, Ann<"),
              std::string::npos);
}

// The comma appears when both names are there. A name of blanks counts as empty, and the id then
// stands in so that the label is not blank.
TEST(SeasonCharts, PlayerLabels) {
    EXPECT_EQ(playerLabel(player(2, {.lastName = "Smith", .firstName = "Ann"})), "Smith, Ann");
    EXPECT_EQ(playerLabel(player(2, {.lastName = "Smith"})), "Smith");
    EXPECT_EQ(playerLabel(player(2, {.firstName = "Ann"})), "Ann");
    EXPECT_EQ(playerLabel(player(7, {.lastName = "   "})), "ID 7");
}

}  // namespace
}  // namespace bsk::test
