/*
 * Builds the plain text for usage and help as one string, without printing it. The synopsis comes
 * from the command table, while option names and descriptions are read back from the CLI11
 * objects, so both must be set up before the call. The full help starts with the usage text, then
 * lists either one command's options or everything.
 */
#include "commandline/help_text.h"

#include <CLI/CLI.hpp>

#include "commandline/command_table.h"

namespace bsk {

namespace {

constexpr std::string_view kHelpLine =
    "bsktball --help | -h,  bsktball COMMAND --help,  bsktball --version | -V";

// Every option of app, one line each, after a heading.
void appendOptionLines(std::string& text, const CLI::App& app, const std::string& indent) {
    for (const CLI::Option* option : app.get_options()) {
        // Asks for every name of the option, the positional one included, so KIND and FILE
        // arguments are listed too.
        std::string line = indent + option->get_name(true, true);
        if (!option->get_option_text().empty()) line += " " + option->get_option_text();
        // The indent counts towards the 34 cells, so descriptions line up at any depth. A longer
        // name pushes its description right, after two blanks.
        if (line.size() < 34)
            line.resize(34, ' ');
        else
            line += "  ";
        text += line + option->get_description() + "\n";
    }
}

}  // namespace

std::string usageText() {
    std::string text;
    for (const Command& command : commandTable()) {
        // Only the first line finds text empty; the seven blanks match the width of "Usage: ".
        text += text.empty() ? "Usage: " : "       ";
        text += std::string(command.synopsis) + "\n";
    }
    text += "       " + std::string(kHelpLine) + "\n";
    text +=
        "SPLIT: --last N, --since DATE, --until DATE, --site home|away|neutral,\n"
        "       --kind regular|playoff|exhibition, --opponent NAME: the figures of those games\n"
        "       from the game log.\n";
    text += "Without arguments bsktball is the full-screen program.\n";
    return text;
}

std::string helpText(const CLI::App& app, const CLI::App* command) {
    std::string text = usageText() + "\n";
    if (command != nullptr) {
        text += command->get_name() + ": " + command->get_description() + "\n";
        appendOptionLines(text, *command, "  ");
        return text;
    }
    text += app.get_description() + "\n\nOptions:\n";
    appendOptionLines(text, app, "  ");
    text += "\nCommands:\n";
    // The filter that accepts everything yields all the commands set up; without a filter CLI11
    // returns only those parsed.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
        std::string line = "  " + sub->get_name();
        line.resize(34, ' ');
        text += line + sub->get_description() + "\n";
        appendOptionLines(text, *sub, "    ");
    }
    text +=
        "\nExit status: 0 done, 1 the job failed, 2 a usage error.\n"
        "check: 0 no findings, 1 findings, 2 the file could not be checked.\n";
    return text;
}

}  // namespace bsk
