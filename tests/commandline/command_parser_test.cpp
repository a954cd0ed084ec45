// The command line's parser over the whole command table: the arguments as the parser takes
// them, the help and the version, the usage errors with their messages and exit status 2,
// and nothing run while parsing.

#include "commandline/command_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commandline/argument_vector.h"
#include "commandline/command_line.h"
#include "support/temp_dir.h"

namespace bsk {
namespace {

using test::ArgumentVector;

// The argument strings are gone when this returns, so nothing in the result may point into them.
ParsedCommandLine parsedLine(const std::vector<std::string>& words) {
    const ArgumentVector arguments(words);
    return parseCommandLine(arguments.argc(), arguments.argv());
}

// The message of the usage error that parsing words throws ("" when none is thrown).
std::string usageErrorOf(const std::vector<std::string>& words) {
    // Only a UsageError is turned into text; another exception passes through and fails the
    // calling test.
    try {
        parsedLine(words);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "";
}

// An empty value after a long option's equals sign becomes a word of its own: "--team=" gives
// "--team" and "". Left alone are a value that merely ends in an equals sign, the short -C=, a
// bare "--=" and whatever follows "--". The program's name is not among the results.
TEST(ParserArguments, EmptyValuesAfterEqualsAndTheReversedOrder) {
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> expected;  // in the order given
    } cases[] = {
        {{"report", "ids"}, {"report", "ids"}},
        {{"--team="}, {"--team", ""}},
        {{"--team=Eagles"}, {"--team=Eagles"}},
        {{"--a="}, {"--a", ""}},
        {{"--="}, {"--="}},
        {{"-C="}, {"-C="}},
        {{"--team=a="}, {"--team=a="}},
        {{"report", "--", "--team="}, {"report", "--", "--team="}},
        {{"--output=", "--team="}, {"--output", "", "--team", ""}},
    };
    for (const auto& c : cases) {
        const ArgumentVector arguments(c.words);
        // CLI11 takes a vector of arguments last word first, so the readable order of the table is
        // turned round: "report", "ids" is expected as "ids", "report".
        std::vector<std::string> expected(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(parserArguments(arguments.argc(), arguments.argv()), expected) << c.words.front();
    }
}

// The directory has to exist, because -C is checked while parsing, but roster.csv does not. That
// the directory is still empty afterwards shows that the import was only chosen and left no file
// behind.
TEST(CommandParser, ChoosesTheCommandWithoutRunningIt) {
    const test::TempDir dir;
    const ParsedCommandLine parsed =
        parsedLine({"-C", dir.path().string(), "import", "players", "roster.csv"});
    EXPECT_FALSE(parsed.answer);
    EXPECT_TRUE(parsed.run);
    EXPECT_EQ(parsed.directory, dir.path().string());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CommandParser, WithoutMinusCThereIsNoDirectory) {
    const ParsedCommandLine parsed = parsedLine({"check"});
    EXPECT_TRUE(parsed.run);
    EXPECT_FALSE(parsed.directory);
}

// Help and version win over what is missing: "report --help" and "-V report" have no kind and
// still are answers, not usage errors. Help for a command can be asked for on either side of its
// name.
TEST(CommandParser, HelpAndVersionAreAnswers) {
    const struct {
        std::vector<std::string> words;
        std::string start;
        std::string within;
    } cases[] = {
        {{"--help"}, "Usage: bsktball [-C DIR] report ", "\nCommands:\n  report"},
        {{"-h"}, "Usage: ", "\n  -C DIR                          work as if started in DIR\n"},
        {{"report", "--help"}, "Usage: ", "\nreport: one of the printed reports"},
        {{"leaders", "--top", "3", "-h"}, "Usage: ", "\nleaders: the players ranked"},
        {{"import", "-h"}, "Usage: ", "\n  file FILE "},
        {{"--help", "check"}, "Usage: ", "\ncheck: check the data file"},
        {{"--help"}, "Usage: ", "\nExit status: 0 done"},
        {{"--version"}, "bsktball " BSKTBALL_VERSION "\n", ""},
        {{"-V", "report"}, "bsktball " BSKTBALL_VERSION "\n", ""},
    };
    for (const auto& c : cases) {
        const ParsedCommandLine parsed = parsedLine(c.words);
        // A fatal check, because the lines below dereference the answer.
        ASSERT_TRUE(parsed.answer) << c.words.front();
        EXPECT_FALSE(parsed.run);
        EXPECT_TRUE(parsed.answer->starts_with(c.start)) << *parsed.answer;
        // An empty text is found at position 0, so the version cases pass here and are judged by
        // their start alone.
        EXPECT_NE(parsed.answer->find(c.within), std::string::npos) << *parsed.answer;
    }
}

// The newline and indent in the searched texts tie them to the start of a line in the option list,
// so a mention elsewhere in the help does not count.
TEST(CommandParser, CommandHelpListsOnlyItsOwnOptions) {
    const std::string help = *parsedLine({"export", "--help"}).answer;
    EXPECT_NE(help.find("\n  --format FORMAT "), std::string::npos);
    EXPECT_EQ(help.find("\n  --by"), std::string::npos);
    EXPECT_EQ(help.find("\nCommands:"), std::string::npos);
}

// The usage errors the parser finds, with the message printed before the usage.
const struct UsageCase {
    std::vector<std::string> words;
    std::string message;
} kUsageCases[] = {
    {{"foo"}, "unknown command: foo"},
    {{"--bogus"}, "unknown command: --bogus"},
    {{"report"}, "kind is required"},
    {{"report", "bogus"}, "kind: bogus not in {offensive,defensive,personal,ids}"},
    {{"report", "offensive", "extra"}, "unexpected argument: extra"},
    {{"report", "offensive", "extra", "more"}, "unexpected arguments: extra more"},
    {{"report", "--bogus", "offensive"}, "unexpected argument: --bogus"},
    {{"report", "offensive", "--", "--team"}, "unexpected argument: --team"},
    {{"report", "offensive", "--team"}, "--team: 1 required TEXT missing"},
    {{"report", "offensive", "--team", "A", "--team", "B"},
     "--team: At Most 1 required but received 2"},
    {{"export", "--format", "xml"}, "--format: xml not in {csv,json,html}"},
    {{"export", "--format=xml"}, "--format: xml not in {csv,json,html}"},
    {{"import"}, "kind is required"},
    {{"import", "players"}, "file is required"},
    {{"import", "foo", "x.csv"}, "kind: foo not in {players,games}"},
    {{"import", "players", "x.csv", "extra"}, "unexpected argument: extra"},
    {{"check", "extra"}, "unexpected argument: extra"},
    {{"-C"}, "-C: 1 required TEXT:DIR missing"},
    {{"-C", "/nonexistent/bsktball", "check"},
     "-C: Directory does not exist: /nonexistent/bsktball"},
    {{"check", "-C", "/"}, "unexpected arguments: -C /"},
};

TEST(CommandParser, UsageErrorsHaveTheirMessages) {
    for (const UsageCase& c : kUsageCases) {
        EXPECT_EQ(usageErrorOf(c.words), c.message) << c.words.front();
    }
}

// Goes through runCommandLine, which turns the error into an exit status instead of letting it
// escape. Each row must fail while parsing: words that parse would run a real command from within
// the test.
TEST(CommandParser, UsageErrorsExitWithStatus2) {
    for (const UsageCase& c : kUsageCases) {
        const ArgumentVector arguments(c.words);
        EXPECT_EQ(runCommandLine(arguments.argc(), arguments.argv()), kExitUsage)
            << c.words.front();
    }
}

}  // namespace
}  // namespace bsk
