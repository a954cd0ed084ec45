/*
 * Adds the import subcommand to the application and runs it in the directory that is already
 * current. Parsing fills ImportArguments, and runImportCommand copies them into the options of the
 * core import, which does the work. The report goes through a stream buffer that reaches standard
 * output at a flush, while problems are collected and printed at the end. A failed flush breaks
 * off the import and is rethrown as JobFailure.
 */
#include "commandline/import_subcommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>
#include <streambuf>
#include <utility>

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
    // Reached for single characters, as the buffer sets up no put area of its own. End-of-file
    // adds nothing and still reports success.
    int_type overflow(int_type character) override {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            pending_.push_back(traits_type::to_char_type(character));
        }
        return traits_type::not_eof(character);
    }
    // Takes a whole block at once, and returning the full count tells the stream that nothing was
    // refused.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        pending_.append(bytes, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override {
        // The exchange leaves pending_ empty before the write is tried, so a write that throws
        // cannot repeat its bytes at the next flush.
        const std::string bytes = std::exchange(pending_, {});
        StandardOutputSink().write(bytes);
        return 0;
    }

  private:
    std::string pending_;
};

// Writes by length, not as a format, so a percent sign in a file name or a cell is printed as it
// stands.
void writeStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

// The references to the fields of arguments are used when app is parsed, so arguments must live
// until then. The returned command belongs to app and must not be deleted.
CLI::App* addImportCommand(CLI::App& app, ImportArguments& arguments) {
    CLI::App* command = app.add_subcommand(
        "import", "add a roster (players) or box scores (games) from a CSV file, all or nothing");
    command
        ->add_option("kind", arguments.kind,
                     "players (one new player a row) or games (one game of one player a row)")
        ->required()
        ->option_text("KIND")
        ->check(CLI::IsMember({"players", "games"}));
    command->add_option("file", arguments.file, "the CSV file, with a header of export columns")
        ->required()
        ->option_text("FILE");
    command
        ->add_option("--separator", arguments.separator,
                     "comma, semicolon or tab between the fields (found from the header line "
                     "by default)")
        ->option_text("SEP")
        ->check([](const std::string& value) {
            // Empty text accepts the value; other text becomes the parse error. The same
            // separatorNamed converts the value in runImportCommand, so both agree on the names.
            return separatorNamed(value) ? std::string()
                                         : "\"" + value + "\" is not comma, semicolon or tab";
        });
    command
        ->add_option("--ignore", arguments.ignored,
                     "leave out the column NAME of the header (again for more columns)")
        ->option_text("NAME")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // A flag takes no value: its presence sets the field to true, and its absence leaves the
    // default false.
    command->add_flag("--transliterate", arguments.transliterate,
                      "store a character that the data file cannot hold as ASCII (Nguy\u1EC5n "
                      "as Nguyen), each text so changed listed");
    command->add_flag("--again", arguments.again,
                      "import players: also the rows of players already on file (the same "
                      "names and team)");
    return command;
}

int runImportCommand(const ImportArguments& arguments) {
    // IsMember has limited the word to two, so whatever is not "players" is "games".
    const ImportKind kind = arguments.kind == "players" ? ImportKind::Players : ImportKind::Games;
    ImportOptions options;
    // Without --separator the option keeps its default, and the separator is found from the header
    // line.
    if (arguments.separator) options.separator = separatorNamed(*arguments.separator);
    options.ignored = arguments.ignored;
    options.transliterate = arguments.transliterate;
    options.again = arguments.again;
    StandardOutputBuffer buffer;
    std::ostream out(&buffer);
    // Makes the stream rethrow what sync throws. By default it would only set badbit, and the
    // failed write would go unnoticed here.
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    try {
        const int status = runImport(kind, ".", arguments.file, out, err, options);
        writeStandardError(err.str());
        return status;
    } catch (const ReportOutputError& error) {
        // Problems found before the output failed are still shown, ahead of the failure itself.
        writeStandardError(err.str());
        throw JobFailure(std::string(error.what()) + "; nothing imported");
    }
}

}  // namespace bsk
