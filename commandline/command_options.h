#pragma once
// Option pieces that several commands share, and the conversions of their values made once
// the arguments are parsed (each throws UsageError with the message the user sees).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/command.h"
#include "commandline/jobs.h"

namespace CLI {
class Option;
}

namespace bsk {

// --team TEAM into team.
void addTeamOption(CLI::App& command, std::optional<std::string>& team);

// --data PATH, repeatable, into paths: the data files of a league or of several seasons (a
// file, or a directory that holds BSKTBALL.DAT). The option, for a command that requires it.
CLI::Option* addDataOption(CLI::App& command, std::vector<std::string>& paths);

// TEAM as TeamSelection: converted to code page 437, at most 20 characters; no --team is ALL.
std::string teamSelectionOf(const std::optional<std::string>& team);

// YYYY-MM-DD naming a day of the calendar (the dates of --date, --since and --until).
bool isCalendarDay(const std::string& text);

// A whole-number argument of least or more; more digits than an int holds is the largest int
// (no count reaches it).
int wholeArgument(const std::string& text, int least, std::string_view option);

// --output as typed: "-" is standard output, a blank one is refused.
OutputTarget outputTargetOf(const std::string& typed);

}  // namespace bsk
