// Each command's options parsed from argument vectors as the program parses them (its own
// options and -C DIR, every form of an option), and their values as the jobs take them: the
// conversions and the usage errors found after parsing. No job is run.

#include "commandline/command_options.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "commandline/argument_vector.h"
#include "commandline/command_parser.h"
#include "commandline/export_command.h"
#include "commandline/import_command.h"
#include "commandline/leaders_command.h"
#include "commandline/live_command.h"
#include "commandline/report_command.h"

namespace bsk {
namespace {

// What one parse leaves behind: the command's own options, and the directory of -C, which belongs
// to the program and is empty when -C is not given.
template <typename Options>
struct Parsed {
    Options options;
    std::optional<std::string> directory;
};

// words (after the program's name) parsed by the program's options and one command set up
// with setUp under name.
template <typename Options>
Parsed<Options> parsedOptions(void (*setUp)(CLI::App&, Options&), const std::string& name,
                              const std::vector<std::string>& words) {
    // Declared before the app because the set-up functions receive references into it and the
    // parser writes through them; the values are complete only after parseArguments has returned.
    Parsed<Options> parsed;
    CLI::App app;
    setUpProgram(app, parsed.directory);
    // The command is registered under name, so words must contain that name too, after any option
    // of the program such as -C.
    setUp(*app.add_subcommand(name), parsed.options);
    // A named object, because argv points into the strings it owns and they have to live until the
    // parse is over.
    const test::ArgumentVector arguments(words);
    parseArguments(app, arguments.argc(), arguments.argv());
    return parsed;
}

// One command line and the message its conversion should give. words must not be empty, since the
// last word labels a failure.
struct UsageCase {
    std::vector<std::string> words;
    std::string message;  // "" for none
};

// Each case's words parsed as parsedOptions does, then converted by jobOf: the message of the
// UsageError the conversion throws.
template <typename Options, typename Job>
void expectUsageErrors(void (*setUp)(CLI::App&, Options&), const std::string& name,
                       Job (*jobOf)(const Options&), const std::vector<UsageCase>& cases) {
    for (const UsageCase& c : cases) {
        // Parsing stays outside the try block. A UsageError thrown by the parser itself therefore
        // fails the test instead of passing for an error of the conversion.
        const Options options = parsedOptions(setUp, name, c.words).options;
        // Stays empty when jobOf throws nothing, which is how a case with the message "" asserts
        // that its words are accepted.
        std::string message;
        try {
            jobOf(options);
        } catch (const UsageError& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message) << c.words.back();
    }
}

// The team as a job carries it, padded with spaces to the 20 characters of the field: "Eagles"
// gets 14 of them. A longer name would be cut here, while the conversions refuse it.
std::string teamField(const std::string& team) {
    std::string field = team;
    field.resize(20, ' ');
    return field;
}

// Options may stand before or after the report's kind, and a value may follow a space or an equals
// sign. An empty --team= must stay distinct from an absent one: the first gives "", the second no
// value.
TEST(ReportCommandOptions, ParsedValues) {
    const struct {
        std::vector<std::string> words;
        ReportKind kind;
        std::optional<std::string> team;
        std::string output;
        bool utf8;
        std::optional<std::string> directory;
    } cases[] = {
        {{"report", "offensive"}, ReportKind::Offensive, std::nullopt, "-", false, std::nullopt},
        {{"report", "defensive", "--team", "Eagles"},
         ReportKind::Defensive,
         "Eagles",
         "-",
         false,
         std::nullopt},
        {{"report", "--team=Eagles", "personal"},
         ReportKind::Personal,
         "Eagles",
         "-",
         false,
         std::nullopt},
        {{"report", "ids", "--team="}, ReportKind::Ids, "", "-", false, std::nullopt},
        {{"report", "ids", "--output", "out.txt", "--utf8"},
         ReportKind::Ids,
         std::nullopt,
         "out.txt",
         true,
         std::nullopt},
        {{"report", "--utf8", "--output=PRN:", "offensive"},
         ReportKind::Offensive,
         std::nullopt,
         "PRN:",
         true,
         std::nullopt},
        {{"-C", "/", "report", "ids"}, ReportKind::Ids, std::nullopt, "-", false, "/"},
    };
    for (const auto& c : cases) {
        const auto parsed = parsedOptions(setUpReport, "report", c.words);
        EXPECT_EQ(parsed.options.team, c.team) << c.words[1];
        EXPECT_EQ(parsed.options.output, c.output) << c.words[1];
        EXPECT_EQ(parsed.options.utf8, c.utf8) << c.words[1];
        EXPECT_EQ(parsed.directory, c.directory) << c.words[1];
        // The parsed kind is still text, as JobValues sets it, so the enumerator can be compared
        // only after the conversion.
        EXPECT_EQ(reportJobOf(parsed.options).kind, c.kind) << c.words[1];
    }
}

// The options are filled in by hand, so a failure here points to reportJobOf and not to the
// parser.
TEST(ReportCommandOptions, JobValues) {
    ReportCommandOptions options;
    options.kind = "personal";
    options.team = "Eagles";
    options.output = "out.txt";
    options.utf8 = true;
    const ReportJob job = reportJobOf(options);
    EXPECT_EQ(job.kind, ReportKind::Personal);
    EXPECT_EQ(job.teamSelection, teamField("Eagles"));
    EXPECT_EQ(job.output.destination, "out.txt");
    EXPECT_TRUE(job.utf8);

    // The same options are used again with only the team and output changed. No team becomes the
    // selection "ALL", without padding, and "-" becomes standard output instead of a file of that
    // name.
    options.team = std::nullopt;
    options.output = "-";
    EXPECT_EQ(reportJobOf(options).teamSelection, "ALL");
    EXPECT_TRUE(reportJobOf(options).output.isStandardOutput());
}

// The limit is tested from both sides: 21 characters are refused and 20 pass. The bytes E2 82 AC
// are the euro sign, which is valid UTF-8 but has no place in code page 437. An output of nothing
// but spaces counts as not named.
TEST(ReportCommandOptions, UsageErrorsAfterParsing) {
    expectUsageErrors(
        setUpReport, "report", reportJobOf,
        {
            {{"report", "offensive", "--output="}, "--output: no output file named"},
            {{"report", "offensive", "--output", "   "}, "--output: no output file named"},
            {{"report", "offensive", "--team", "123456789012345678901"},
             "--team: TEAM is longer than 20 characters"},
            {{"report", "offensive", "--team", "\xe2\x82\xac"},
             "--team: TEAM has a character that the data file cannot hold"},
            // The output is looked at before the team.
            {{"report", "offensive", "--team", "123456789012345678901", "--output="},
             "--output: no output file named"},
            {{"report", "offensive", "--team", "12345678901234567890"}, ""},
        });
}

// An empty destination means standard output, which both a missing --output and "-" give; "- "
// with a space is a file name. An empty team selects "ALL" just as a missing one does, and
// "eagles" keeps its lower case.
TEST(ExportOptions, ParsedAndJobValues) {
    const struct {
        std::vector<std::string> words;
        ExportFormat format;
        std::string teamSelection;
        std::optional<std::string> destination;
    } cases[] = {
        {{"export"}, ExportFormat::Csv, "ALL", std::nullopt},
        {{"export", "--format", "json"}, ExportFormat::Json, "ALL", std::nullopt},
        {{"export", "--format=html", "--output", "page.html"},
         ExportFormat::Html,
         "ALL",
         "page.html"},
        {{"export", "--team=", "--output=NUL"}, ExportFormat::Csv, "ALL", "NUL"},
        {{"export", "--team", "eagles", "--output", "-"},
         ExportFormat::Csv,
         teamField("eagles"),
         std::nullopt},
        {{"export", "--output", "- "}, ExportFormat::Csv, "ALL", "- "},
    };
    for (const auto& c : cases) {
        const ExportJob job = exportJobOf(parsedOptions(setUpExport, "export", c.words).options);
        EXPECT_EQ(job.format, c.format) << c.words.back();
        EXPECT_EQ(job.teamSelection, c.teamSelection) << c.words.back();
        EXPECT_EQ(job.output.destination, c.destination) << c.words.back();
    }
}

// Printer names are recognised in either case and with a colon or a space after them, as "PRN:"
// and "lpt1 " show, although NUL is accepted as a destination in the test above. The byte FF never
// occurs in UTF-8, and 1B is the escape character that starts terminal sequences. Accented letters
// are fine, so the last case expects no message.
TEST(ExportOptions, UsageErrorsAfterParsing) {
    expectUsageErrors(
        setUpExport, "export", exportJobOf,
        {
            {{"export", "--output="}, "--output: no output file named"},
            {{"export", "--output", "PRN:"},
             "--output: an export goes to a file; printer names are for reports"},
            {{"export", "--output", "lpt1 "},
             "--output: an export goes to a file; printer names are for reports"},
            // The team is looked at before the printer name.
            {{"export", "--output", "LPT2", "--team", "123456789012345678901"},
             "--team: TEAM is longer than 20 characters"},
            // A title is the season page's alone, and readable text.
            {{"export", "--title", "League"},
             "--title: only the season page (--format html) has a title"},
            {{"export", "--format", "json", "--title", "League"},
             "--title: only the season page (--format html) has a title"},
            {{"export", "--format", "html", "--title", "  "}, "--title: TEXT is empty"},
            {{"export", "--format", "html", "--title", "A\xFF"}, "--title: TEXT is not UTF-8"},
            {{"export", "--format", "html", "--title", "A\x1B[2J"},
             "--title: TEXT holds a control character"},
            {{"export", "--format", "html", "--title", "Ligue \xC3\xA9t\xC3\xA9"}, ""},
        });
}

// The job carries the characters that are special in HTML unchanged, so whatever writes the title
// into a page has to escape them there. Doing it in the conversion as well would escape them
// twice.
TEST(ExportOptions, TheTitleIsKeptAsGiven) {
    const ExportJob none =
        exportJobOf(parsedOptions(setUpExport, "export", {"export", "--format", "html"}).options);
    EXPECT_EQ(none.title, std::nullopt);
    const ExportJob given = exportJobOf(
        parsedOptions(setUpExport, "export", {"export", "--format", "html", "--title", "<A & B>"})
            .options);
    EXPECT_EQ(given.title, "<A & B>");
}

// The first case pins the defaults: points per game, ten places, at least one game. A number too
// large for int is held at INT_MAX and not refused, so twenty nines mean no practical limit. "007"
// is read as decimal 7, and --min-games accepts 0 where --top starts at 1.
TEST(LeadersOptions, ParsedAndJobValues) {
    const struct {
        std::vector<std::string> words;
        ExportColumn by;
        int top;
        int minGames;
        std::string teamSelection;
    } cases[] = {
        {{"leaders"}, ExportColumn::Ppg, 10, 1, "ALL"},
        {{"leaders", "--by", "fg2m", "--top", "1"}, ExportColumn::Fg2m, 1, 1, "ALL"},
        {{"leaders", "--by=reb", "--top=3", "--min-games=0"}, ExportColumn::Reb, 3, 0, "ALL"},
        {{"leaders", "--top", "99999999999999999999"}, ExportColumn::Ppg, INT_MAX, 1, "ALL"},
        {{"leaders", "--min-games", "007", "--team", "Hawks"},
         ExportColumn::Ppg,
         10,
         7,
         teamField("Hawks")},
    };
    for (const auto& c : cases) {
        const LeadersJob job =
            leadersJobOf(parsedOptions(setUpLeaders, "leaders", c.words).options);
        EXPECT_EQ(job.options.by, c.by) << c.words.back();
        EXPECT_EQ(job.options.top, c.top) << c.words.back();
        EXPECT_EQ(job.options.minGames, c.minGames) << c.words.back();
        EXPECT_EQ(job.teamSelection, c.teamSelection) << c.words.back();
    }
}

// A negative number after --top has to reach the conversion as its value and not be taken for an
// option. Only digits count, so "+3" and "3x" are refused, and a huge negative number is refused
// too, not held at a limit as a huge positive one is. The empty value leaves two spaces in its
// message.
TEST(LeadersOptions, UsageErrors) {
    expectUsageErrors(
        setUpLeaders, "leaders", leadersJobOf,
        {
            {{"leaders", "--top", "0"}, "--top: 0 is not a whole number of 1 or more"},
            {{"leaders", "--top", "-1"}, "--top: -1 is not a whole number of 1 or more"},
            {{"leaders", "--top", "-99999999999999999999"},
             "--top: -99999999999999999999 is not a whole number of 1 or more"},
            {{"leaders", "--top", "abc"}, "--top: abc is not a whole number of 1 or more"},
            {{"leaders", "--top", "3x"}, "--top: 3x is not a whole number of 1 or more"},
            {{"leaders", "--top", "+3"}, "--top: +3 is not a whole number of 1 or more"},
            {{"leaders", "--top="}, "--top:  is not a whole number of 1 or more"},
            {{"leaders", "--min-games", "-1"},
             "--min-games: -1 is not a whole number of 0 or more"},
            // --top is looked at before --min-games, and both before the team.
            {{"leaders", "--team", "123456789012345678901", "--min-games", "x", "--top", "y"},
             "--top: y is not a whole number of 1 or more"},
            {{"leaders", "--team", "123456789012345678901", "--min-games", "x"},
             "--min-games: x is not a whole number of 0 or more"},
        });
}

// The column name is checked while parsing, unlike the numbers, so expectUsageErrors cannot be
// used here: it parses outside its try block.
TEST(LeadersOptions, BadByIsAParseError) {
    std::string message;
    try {
        parsedOptions(setUpLeaders, "leaders", {"leaders", "--by", "name"});
    } catch (const UsageError& error) {
        message = error.what();
    }
    // Only the start of the list is compared, so columns further on can change without breaking
    // this test.
    EXPECT_TRUE(message.starts_with("--by: name not in {id,games,ftm,")) << message;
    // Text columns must not be offered, as leaders are ranked by a figure.
    EXPECT_EQ(message.find("last_name"), std::string::npos);
}

// After "--" a word that starts with a minus is a plain argument, which is the way to name a file
// such as -games.csv.
TEST(ImportOptions, ParsedValues) {
    const struct {
        std::vector<std::string> words;
        std::string kind;
        std::string file;
    } cases[] = {
        {{"import", "players", "roster.csv"}, "players", "roster.csv"},
        {{"import", "games", "--", "-games.csv"}, "games", "-games.csv"},
    };
    for (const auto& c : cases) {
        const auto parsed = parsedOptions(setUpImport, "import", c.words);
        EXPECT_EQ(parsed.options.kind, c.kind);
        EXPECT_EQ(parsed.options.file, c.file);
    }
    // The spreadsheet options, before or after the file; --ignore once for each column.
    const auto parsed =
        parsedOptions(setUpImport, "import",
                      {"import", "players", "--ignore", "Jersey", "roster.csv", "--separator",
                       "semicolon", "--ignore=", "--transliterate", "--again"});
    // roster.csv comes right after the value of --ignore, so this holds only while each --ignore
    // takes exactly one value; an option that took a list would swallow the file name.
    EXPECT_EQ(parsed.options.file, "roster.csv");
    EXPECT_EQ(parsed.options.separator, "semicolon");
    // The order given is kept, and --ignore= adds an empty name instead of being dropped.
    EXPECT_EQ(parsed.options.ignored, (std::vector<std::string>{"Jersey", ""}));
    EXPECT_TRUE(parsed.options.transliterate);
    EXPECT_TRUE(parsed.options.again);
    // Without the options the separator has no value at all, so the job can tell that none was
    // chosen.
    const auto plain = parsedOptions(setUpImport, "import", {"import", "games", "g.csv"});
    EXPECT_EQ(plain.options.separator, std::nullopt);
    EXPECT_TRUE(plain.options.ignored.empty());
    EXPECT_FALSE(plain.options.transliterate);
    EXPECT_FALSE(plain.options.again);
}

// What is not given stays without a value, and that includes the team: unlike a report or an
// export, a live request does not fall back to "ALL". Only the foul limit has a default, 5.
TEST(LiveOptions, ParsedAndRequestValues) {
    const LiveGameRequest none = liveRequestOf(parsedOptions(setUpLive, "live", {"live"}).options);
    EXPECT_FALSE(none.teamSelection);
    EXPECT_FALSE(none.opponent);
    EXPECT_FALSE(none.date);
    EXPECT_FALSE(none.site);
    EXPECT_FALSE(none.kind);
    EXPECT_EQ(none.foulLimit, 5);
    const Parsed<LiveOptions> parsed =
        parsedOptions(setUpLive, "live",
                      {"-C", ".", "live", "--team=Hawks", "--opponent", "Lincoln Lions", "--date",
                       "2026-02-28", "--site=away", "--kind", "playoff", "--foul-limit", "6"});
    EXPECT_EQ(parsed.directory, ".");
    const LiveGameRequest request = liveRequestOf(parsed.options);
    EXPECT_EQ(request.teamSelection, teamField("Hawks"));
    EXPECT_EQ(request.opponent, "Lincoln Lions");
    EXPECT_EQ(request.date, "2026-02-28");
    EXPECT_EQ(request.site, GameSite::Away);
    EXPECT_EQ(request.kind, GameKind::Playoff);
    EXPECT_EQ(request.foulLimit, 6);
    // "ALL" typed as the team is the selection of everybody and not a team's name, so it is not
    // padded to 20 characters as "Hawks" is.
    EXPECT_EQ(liveRequestOf(parsedOptions(setUpLive, "live", {"live", "--team", "ALL"}).options)
                  .teamSelection,
              "ALL");
}

// Dates are checked against the calendar and not only for their form: 2026 has no 29 February,
// while 2028 is a leap year and passes. Month and day need two digits. Sites are matched with
// their case, so "Home" is refused, and an opponent must fit on one line.
TEST(LiveOptions, UsageErrorsAfterParsing) {
    expectUsageErrors(
        setUpLive, "live", liveRequestOf,
        {
            {{"live", "--date", "2026-02-29"},
             "--date: 2026-02-29 is not a date of the form YYYY-MM-DD"},
            {{"live", "--date", "2028-02-29"}, ""},
            {{"live", "--date", "14.03.2026"},
             "--date: 14.03.2026 is not a date of the form YYYY-MM-DD"},
            {{"live", "--date", "2026-3-14"},
             "--date: 2026-3-14 is not a date of the form YYYY-MM-DD"},
            {{"live", "--site", "Home"}, "--site: Home is not home, away or neutral"},
            {{"live", "--kind", "friendly"},
             "--kind: friendly is not regular, playoff or exhibition"},
            {{"live", "--foul-limit", "0"}, "--foul-limit: 0 is not a whole number of 1 or more"},
            {{"live", "--foul-limit", "five"},
             "--foul-limit: five is not a whole number of 1 or more"},
            {{"live", "--opponent", "Owls\nHawks"}, "--opponent: NAME holds a line end"},
            {{"live", "--team", "123456789012345678901"},
             "--team: TEAM is longer than 20 characters"},
        });
}

// The comparison is exact, with no trimming: a space on either side of the minus, or a second
// minus, makes it an ordinary destination.
TEST(OutputTarget, MinusIsStandardOutputAndOnlyItself) {
    EXPECT_TRUE(outputTargetOf("-").isStandardOutput());
    EXPECT_EQ(outputTargetOf("- ").destination, "- ");
    EXPECT_EQ(outputTargetOf(" -").destination, " -");
    EXPECT_EQ(outputTargetOf("--").destination, "--");
    EXPECT_EQ(outputTargetOf("NUL").destination, "NUL");
}

}  // namespace
}  // namespace bsk
