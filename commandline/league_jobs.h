#pragma once
// What the reading jobs share when they read a league (--data PATH, repeated): every file
// opened and locked before anything is written, the team rule over all of them, and an output
// that is none of their files.

#include <memory>
#include <string>
#include <vector>

#include "commandline/command.h"
#include "commandline/jobs.h"
#include "core/league/league_files.h"

namespace bsk {

// Moves to the -C directory and opens every path under a shared lock; a file that fails
// throws JobFailure naming it.
std::vector<LeagueFile> openLeagueForReading(const std::vector<std::string>& paths,
                                             const Context& context);

// The team rule over the league: a selection that takes no player of any file throws
// JobFailure with the closest teams as its hint.
void requireTeamInLeague(const std::vector<LeagueFile>& files, const std::string& teamSelection);

// The sink for an export of the league: a destination that is one of the league's files (or
// one of the program's own files beside them) is refused. Throws JobFailure.
std::unique_ptr<ReportSink> openLeagueOutput(const OutputTarget& target,
                                             const std::vector<LeagueFile>& files);

// Runs a league job's steps, turning read and output failures into JobFailure.
template <typename Steps>
void guardedLeague(Steps steps) {
    try {
        steps();
    } catch (const LeagueError& error) {
        throw JobFailure(error.what());
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
}

}  // namespace bsk
