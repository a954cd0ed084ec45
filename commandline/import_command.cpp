#include "commandline/import_command.h"

#include <CLI/CLI.hpp>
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
    int sync() override {
        const std::string bytes = std::exchange(pending_, {});
        StandardOutputSink().write(bytes);
        return 0;
    }

  private:
    std::string pending_;
};

}  // namespace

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
            return separatorNamed(value) ? std::string()
                                         : "\"" + value + "\" is not comma, semicolon or tab";
        });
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
                     "import players: also the rows of players already on file (the same "
                     "names and team)");
}

int runImport(const ImportOptions& options, const Context& context) {
    context.enterDirectory();
    const ImportKind kind = options.kind == "players" ? ImportKind::Players : ImportKind::Games;
    ImportSettings settings;
    if (options.separator) settings.separator = separatorNamed(*options.separator);
    settings.ignored = options.ignored;
    settings.transliterate = options.transliterate;
    settings.again = options.again;
    StandardOutputBuffer buffer;
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    try {
        const int status = runImport(kind, ".", options.file, out, err, settings);
        writeStandardError(err.str());
        return status;
    } catch (const ReportOutputError& error) {
        writeStandardError(err.str());
        throw JobFailure(std::string(error.what()) + "; nothing imported");
    }
}

}  // namespace bsk
