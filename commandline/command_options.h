#pragma once
// Option pieces that several commands share, and the conversions of their values made once
// the arguments are parsed (each throws UsageError with the message the user sees).

#include <optional>
#include <string>
#include <string_view>

#include "commandline/command.h"
#include "commandline/jobs.h"

namespace bsk {

// --team TEAM into team.
void addTeamOption(CLI::App& command, std::optional<std::string>& team);

// TEAM as TeamSelection: converted to code page 437, at most 20 characters; no --team is ALL.
std::string teamSelectionOf(const std::optional<std::string>& team);

// A whole-number argument of least or more; more digits than an int holds is the largest int
// (no count reaches it).
int wholeArgument(const std::string& text, int least, std::string_view option);

// --output as typed: "-" is standard output, a blank one is refused.
OutputTarget outputTargetOf(const std::string& typed);

}  // namespace bsk
