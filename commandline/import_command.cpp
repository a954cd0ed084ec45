/*
 * Sets up the options of the import command and runs the import with them. CLI11 fills
 * ImportOptions with mostly unconverted text; gameDetailsOf then turns the game options into
 * values and throws UsageError for bad ones before the directory is entered. runImport hands the
 * settings to the core function of the same name, with a stream whose flush writes standard
 * output. A failed write travels back through that stream as an exception and ends as JobFailure.
 */
#include "commandline/import_command.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <sstream>
#include <streambuf>
#include <utility>

#include "base/cp437.h"
#include "base/text_format.h"
#include "base/utf8.h"
#include "commandline/command_options.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/imports/csv_header.h"
#include "core/imports/import_command.h"

namespace bsk {

namespace {

// Standard output as the import's stream: the bytes are collected and written at each flush,
// and a write that fails throws ReportOutputError out of the flush (the stream is set to
// rethrow), before the import changes anything.
class StandardOutputBuffer : public std::streambuf {
  protected:
    // Takes single characters. An end-of-file argument stores nothing, and not_eof turns the
    // result into a value that means success even then.
    int_type overflow(int_type character) override {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            pending_.push_back(traits_type::to_char_type(character));
        }
        return traits_type::not_eof(character);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        pending_.append(bytes, static_cast<std::size_t>(count));
        return count;
    }
    // Empties pending_ before writing, so bytes whose write throws are not sent again by a later
    // flush. Bytes put in after the last flush are never written, because destroying a stream
    // buffer does not sync it.
    int sync() override {
        const std::string bytes = std::exchange(pending_, {});
        StandardOutputSink().write(bytes);
        return 0;
    }

  private:
    std::string pending_;
};

// The number is also spelled out in the message of opponentOf; change both together.
constexpr std::size_t kMaxOpponentLength = 40;

// --date as YYYY-MM-DD, a day of the calendar.
std::string gameDateOf(const std::string& text) {
    if (!isCalendarDay(text)) throw UsageError("--date: " + text + " is not a date YYYY-MM-DD");
    return text;
}

// --opponent: a name the screens could show (code page 437, where a control character has no
// form).
std::string opponentOf(const std::string& text) {
    // Trailing blanks go first, so they do not count towards the length. The converted bytes serve
    // only as a test; the name is returned as UTF-8.
    const std::string name(withoutTrailingBlanks(text));
    const std::optional<std::string> bytes = cp437::fromUtf8(name);
    if (!bytes) throw UsageError("--opponent: NAME has a character that the program cannot show");
    // Counts code points, not bytes: 40 times "é" is 80 bytes of UTF-8 and still fits.
    if (utf8::codePointCount(name) > kMaxOpponentLength) {
        throw UsageError("--opponent: NAME is longer than 40 characters");
    }
    return name;
}

GameDetails gameDetailsOf(const ImportOptions& options, const Clock& clock) {
    // Tests whether each option was given, not what it holds, so an option given with an empty
    // value counts as well.
    const bool gameOptions = options.date || options.opponent || options.site ||
                             options.opponentScore || options.gameKind;
    if (options.kind != "games" && gameOptions) {
        throw UsageError(
            "--date, --opponent, --site, --opponent-score and --kind are for import games");
    }
    GameDetails details;
    // The clock supplies the date only when --date is absent. This runs for players too, where
    // none of the game options can be set by now.
    details.date = options.date ? gameDateOf(*options.date) : isoDateText(clock.now());
    if (options.opponent) details.opponent = opponentOf(*options.opponent);
    if (options.site) details.site = siteNamed(*options.site);
    if (options.opponentScore) {
        details.opponentScore = wholeArgument(*options.opponentScore, 0, "--opponent-score");
    }
    // Regular stands in for a name that kindNamed does not know; on the command line the check in
    // setUpImport lets only the three words through.
    if (options.gameKind) details.kind = kindNamed(*options.gameKind).value_or(GameKind::Regular);
    return details;
}

}  // namespace

// CLI11 keeps references to the fields and fills them during parsing, so options must outlive the
// parse of command.
void setUpImport(CLI::App& command, ImportOptions& options) {
    command
        .add_option("kind", options.kind,
                    "players (one new player a row) or games (one game of one player a row)")
        ->required()
        ->option_text("KIND")
        ->check(CLI::IsMember({"players", "games"}));
    command.add_option("file", options.file, "the CSV file, with a header of export columns")
        ->required()
        ->option_text("FILE");
    command
        .add_option("--separator", options.separator,
                    "comma, semicolon or tab between the fields (found from the header line "
                    "by default)")
        ->option_text("SEP")
        ->check([](const std::string& value) {
            // A CLI11 check returns an empty string to accept the value, or the message of the
            // error.
            return separatorNamed(value) ? std::string()
                                         : "\"" + value + "\" is not comma, semicolon or tab";
        });
    // Each --ignore takes exactly one value and TakeAll gathers the repeated ones in the vector.
    // Without allow_extra_args(false) a vector option could take the words after it too: in
    // "--ignore TEAM games FILE", games must stay the KIND.
    command
        .add_option("--ignore", options.ignored,
                    "leave out the column NAME of the header (again for more columns)")
        ->option_text("NAME")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_flag("--transliterate", options.transliterate,
                     "store a character that the data file cannot hold as ASCII (Nguy\u1EC5n "
                     "as Nguyen), each text so changed listed");
    command.add_flag("--again", options.again,
                     "players: also the rows of players already on file (the same names and "
                     "team); games: a box score the game log already holds, once more");
    command.add_option("--date", options.date, "games: the game's date (today by default)")
        ->option_text("YYYY-MM-DD");
    command.add_option("--opponent", options.opponent, "games: the other team")
        ->option_text("NAME");
    command.add_option("--site", options.site, "games: home, away or neutral")
        ->option_text("SITE")
        ->check(CLI::IsMember({"home", "away", "neutral"}));
    command.add_option("--opponent-score", options.opponentScore, "games: the other team's points")
        ->option_text("N");
    // Fills gameKind; the positional kind above, players or games, goes to the separate field
    // kind.
    command
        .add_option("--kind", options.gameKind,
                    "games: regular (the default), playoff or exhibition")
        ->option_text("KIND")
        ->check(CLI::IsMember({"regular", "playoff", "exhibition"}));
}

int runImport(const ImportOptions& options, const Context& context) {
    // Comes first so that a usage error is reported before the directory changes or the import
    // starts.
    const GameDetails details = gameDetailsOf(options, context.clock);
    context.enterDirectory();
    // Every word but "players" means games, which relies on the IsMember check of setUpImport.
    const ImportKind kind = options.kind == "players" ? ImportKind::Players : ImportKind::Games;
    ImportSettings settings;
    if (options.separator) settings.separator = separatorNamed(*options.separator);
    settings.ignored = options.ignored;
    settings.transliterate = options.transliterate;
    settings.again = options.again;
    StandardOutputBuffer buffer;
    std::ostream out(&buffer);
    // A standard stream catches what its buffer throws and sets badbit. With badbit in the
    // exception mask it rethrows the same exception, so the ReportOutputError reaches the catch
    // below; otherwise the import would carry on after a failed write.
    out.exceptions(std::ios::badbit);
    // Problems are held back here and printed after the import returns or its output fails, so
    // they do not mix with the report.
    std::ostringstream err;
    try {
        // Seven arguments select the core import, not this function again. The "." is the
        // directory just entered, and a relative FILE counts from there as well.
        const int status = runImport(kind, ".", options.file, out, err, settings, details);
        writeStandardError(err.str());
        return status;
    } catch (const ReportOutputError& error) {
        writeStandardError(err.str());
        throw JobFailure(std::string(error.what()) + "; nothing imported");
    }
}

}  // namespace bsk
