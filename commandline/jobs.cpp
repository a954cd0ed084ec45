/*
 * Gives the jobs their common steps: opening the data file, checking the team selection and
 * opening the output. Failures of these steps become JobFailure with a message and an exit status,
 * so a job can call them in sequence without checking results. The usual order is to open the
 * file, apply the team rule, then write, since the team rule reads the open file.
 */
#include "commandline/jobs.h"

#include "commandline/command_line.h"
#include "commandline/standard_output.h"
#include "core/data/file_problem.h"
#include "core/data/team_list.h"
#include "core/data/team_selection.h"

namespace bsk {

namespace {

// The teams of the open file, when a team is selected that takes no player of them.
std::optional<TeamNotFound> missingTeam(DataFile& file, const std::string& teamSelection) {
    if (teamSelection == kAllTeams) return std::nullopt;
    std::vector<TeamCount> teams;
    // A read failure throws JobFailure from here, so even noteTeamNotOnFile, which otherwise only
    // prints a note, can end the job.
    guarded(file, [&] { teams = teamsOnFile(file); });
    if (selectsAPlayer(teams, teamSelection)) return std::nullopt;
    return teamNotFound(teams, teamSelection);
}

}  // namespace

void requireTeamOnFile(DataFile& file, const std::string& teamSelection) {
    if (const std::optional<TeamNotFound> missing = missingTeam(file, teamSelection)) {
        throw JobFailure(missing->message, kExitJobFailed, missing->hint);
    }
}

void noteTeamNotOnFile(DataFile& file, const std::string& teamSelection) {
    if (const std::optional<TeamNotFound> missing = missingTeam(file, teamSelection)) {
        writeStandardError("bsktball: " + missing->message + "\n" + missing->hint + "\n");
    }
}

void failWithStatus(const DataFile& file, std::int16_t status, int exitStatus) {
    throw JobFailure(dataFileName(file) + ": " + std::string(fileErrorMessage(status)), exitStatus);
}

void openDataFileShared(const Context& context, DataFile& file, int failureStatus) {
    context.enterDirectory(failureStatus);
    file.open(DataFile::Access::ReadShared);
    // Opening reports failure through status(), not by an exception, so it must be tested before
    // the first read.
    if (file.status() != file_status::Ok) {
        throw JobFailure(dataFileName(file) + ": " + dataFileOpenProblem(file), failureStatus);
    }
}

void openDataFileForReading(const Context& context, DataFile& file) {
    openDataFileShared(context, file, kExitJobFailed);
    try {
        // The record's content is not used; reading it now brings a damaged control record to
        // light before the job writes output.
        file.readNextRecord("GETMAX");
    } catch (const DataFileError& error) {
        failWithStatus(file, error.status);
    }
}

std::unique_ptr<ReportSink> openOutput(const OutputTarget& target, const DataFile& file, bool utf8,
                                       DestinationUse use) {
    if (target.isStandardOutput()) {
        if (utf8) return std::make_unique<Utf8Sink>(std::make_unique<StandardOutputSink>());
        return std::make_unique<StandardOutputSink>();
    }
    const std::string& destination = *target.destination;
    try {
        std::unique_ptr<ReportSink> sink =
            openReportDestination(destination, file, DestinationText::Local, use);
        // Only a file gets the conversion to UTF-8; a printer or another destination receives the
        // code page 437 bytes unchanged. Trailing blanks are dropped for this test alone.
        if (utf8 && destinationKind(withoutTrailingBlanks(destination)) == DestinationKind::File) {
            return std::make_unique<Utf8Sink>(std::move(sink));
        }
        return sink;
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
}

}  // namespace bsk
