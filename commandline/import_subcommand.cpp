#include "commandline/import_subcommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "commandline/standard_output.h"
#include "core/imports/import_command.h"

namespace bsk {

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
    return command;
}

int runImportCommand(const ImportArguments& arguments) {
    const ImportKind kind = arguments.kind == "players" ? ImportKind::Players : ImportKind::Games;
    std::ostringstream out;
    std::ostringstream err;
    const int status = runImport(kind, ".", arguments.file, out, err);
    const std::string problems = err.str();
    std::fwrite(problems.data(), 1, problems.size(), stderr);
    std::fflush(stderr);
    StandardOutputSink().write(out.str());
    return status;
}

}  // namespace bsk
