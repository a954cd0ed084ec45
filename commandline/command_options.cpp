/*
 * Holds what several commands need from their options: the option definitions used while parsing,
 * and the conversions made afterwards on the text CLI11 stored. Each conversion either returns a
 * value ready for a job or throws UsageError, which runCommandLine answers with the usage.
 * isCalendarDay only gives a yes or no and leaves the message to its caller.
 */
#include "commandline/command_options.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <limits>

#include "base/cp437.h"
#include "base/text_format.h"
#include "commandline/command_line.h"
#include "core/data/team_selection.h"

namespace bsk {

void Context::enterDirectory(int failureStatus) const {
    // Without -C the test stops at the empty optional and the run stays where it was started.
    if (directory && ::chdir(directory->c_str()) != 0) {
        throw JobFailure(*directory + ": " + std::strerror(errno), failureStatus);
    }
}

void addTeamOption(CLI::App& command, std::optional<std::string>& team) {
    command
        .add_option("--team", team,
                    "only the players of TEAM (as typed on the Team Selection Screen; "
                    "ALL or blank: every player)")
        ->option_text("TEAM");
}

CLI::Option* addDataOption(CLI::App& command, std::vector<std::string>& paths) {
    // Each --data takes exactly one value, so the word after it is not swallowed as a second path;
    // take_all keeps the values of every repeat.
    return command
        .add_option("--data", paths,
                    "a data file, or a directory that holds BSKTBALL.DAT (repeat it for each "
                    "file)")
        ->option_text("PATH")
        ->take_all()
        ->expected(1)
        ->allow_extra_args(false);
}

std::string teamSelectionOf(const std::optional<std::string>& team) {
    if (!team) return std::string(kAllTeams);
    const std::optional<std::string> bytes = cp437::fromUtf8(*team);
    if (!bytes) throw UsageError("--team: TEAM has a character that the data file cannot hold");
    // Measured after the conversion, where a character is one byte: an accented letter that takes
    // two bytes in UTF-8 counts once towards the 20.
    if (bytes->size() > kTeamFieldCells) {
        throw UsageError("--team: TEAM is longer than 20 characters");
    }
    return teamSelectionFromField(*bytes);
}

bool isCalendarDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (std::size_t part = 0; part < 3; ++part) {
        const char* begin = text.data() + starts[part];
        const char* end = begin + lengths[part];
        const auto [stop, error] = std::from_chars(begin, end, parts[part]);
        // from_chars accepts a minus, so "-5" would pass as a two-character month without the sign
        // test. Requiring stop at end refuses "1x".
        if (error != std::errc{} || stop != end || *begin == '-' || *begin == '+') return false;
    }
    const std::chrono::year_month_day day{std::chrono::year{parts[0]},
                                          std::chrono::month{static_cast<unsigned>(parts[1])},
                                          std::chrono::day{static_cast<unsigned>(parts[2])}};
    // The digits may still name no day: 2023-02-29 gets this far and fails here, while 2024-02-29
    // passes.
    return day.ok();
}

int wholeArgument(const std::string& text, int least, std::string_view option) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars leaves value untouched on overflow but still moves stop past the digits. So
    // "99999999999" becomes the largest int, while "-99999999999" keeps its error and is refused
    // below.
    if (error == std::errc::result_out_of_range && stop == end && text.front() != '-') {
        value = std::numeric_limits<int>::max();
        error = std::errc{};
    }
    if (text.empty() || error != std::errc{} || stop != end || value < least) {
        throw UsageError(std::string(option) + ": " + text + " is not a whole number of " +
                         std::to_string(least) + " or more");
    }
    return value;
}

OutputTarget outputTargetOf(const std::string& typed) {
    if (withoutTrailingBlanks(typed).empty()) throw UsageError("--output: no output file named");
    if (typed == "-") return OutputTarget{};
    return OutputTarget{typed};
}

}  // namespace bsk
