#include "commandline/jobs.h"

#include <cstdio>
#include <optional>

#include "commandline/command_line.h"
#include "commandline/standard_output.h"
#include "core/data/data_file_check.h"
#include "core/data/file_problem.h"
#include "core/data/team_list.h"
#include "core/data/team_selection.h"
#include "core/exports/team_table.h"
#include "core/reports/report_destination.h"

namespace bsk {

namespace {

[[noreturn]] void failWithStatus(const DataFile& file, std::int16_t status) {
    throw JobFailure(dataFileName(file) + ": " + std::string(fileErrorMessage(status)));
}

// The data file opened for reading under a shared lock; its failure in words.
void openShared(DataFile& file, int exitStatus) {
    file.open(DataFile::Access::ReadShared);
    if (file.status() != file_status::Ok) {
        throw JobFailure(dataFileName(file) + ": " + dataFileOpenProblem(file), exitStatus);
    }
}

// Runs a job's output steps, turning output and read failures into JobFailure.
template <typename Steps>
void guarded(const DataFile& file, Steps steps) {
    try {
        steps();
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    } catch (const DataFileError& error) {
        failWithStatus(file, error.status);
    }
}

// The teams of the open file, when a team is selected; nothing for "ALL".
std::optional<TeamNotFound> missingTeam(DataFile& file, const std::string& teamSelection) {
    if (teamSelection == kAllTeams) return std::nullopt;
    std::vector<TeamCount> teams;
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

void openDataFileForReading(DataFile& file) {
    openShared(file, kExitJobFailed);
    try {
        file.readNextRecord("GETMAX");
    } catch (const DataFileError& error) {
        failWithStatus(file, error.status);
    }
}

std::unique_ptr<ReportSink> openOutput(const std::string& destination, const DataFile& file,
                                       bool utf8, DestinationUse use) {
    if (destination == "-") {
        if (utf8) return std::make_unique<Utf8Sink>(std::make_unique<StandardOutputSink>());
        return std::make_unique<StandardOutputSink>();
    }
    try {
        std::unique_ptr<ReportSink> sink =
            openReportDestination(destination, file, DestinationText::Local, use);
        if (utf8 && destinationKind(withoutTrailingBlanks(destination)) == DestinationKind::File) {
            return std::make_unique<Utf8Sink>(std::move(sink));
        }
        return sink;
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
}

int runReport(const ReportJob& job, const Clock& clock) {
    DataFile file;
    openDataFileForReading(file);
    // A report of a team without players is printed as the screen prints it, with a note.
    if (const std::optional<TeamNotFound> missing = missingTeam(file, job.teamSelection)) {
        const std::string note = "bsktball: " + missing->message + "\n" + missing->hint + "\n";
        std::fwrite(note.data(), 1, note.size(), stderr);
        std::fflush(stderr);
    }
    const bool utf8 = job.utf8 || (job.output == "-" && standardOutputIsTerminal());
    ReportFile out;
    out.open(openOutput(job.output, file, utf8, DestinationUse::Report));
    guarded(file,
            [&] { printReport(job.kind, file, job.teamSelection, out, dateText(clock.now())); });
    return 0;
}

int runExport(const ExportJob& job, const Clock& clock) {
    DataFile file;
    openDataFileForReading(file);
    requireTeamOnFile(file, job.teamSelection);
    if (job.format == ExportFormat::Html) {
        // The page is made whole before its destination is opened: a file that cannot be read
        // leaves no page behind.
        SeasonPage page;
        guarded(file, [&] { page = readSeasonPage(file, job.teamSelection, clock.now()); });
        std::unique_ptr<ReportSink> sink =
            openOutput(job.output, file, false, DestinationUse::Export);
        guarded(file, [&] {
            writeSeasonPage(page, [&sink](std::string_view bytes) { sink->write(bytes); });
            sink->close();
        });
        return 0;
    }
    std::unique_ptr<ReportSink> sink = openOutput(job.output, file, false, DestinationUse::Export);
    guarded(file, [&] {
        writeExport(file, job.teamSelection, job.format,
                    [&sink](std::string_view bytes) { sink->write(bytes); });
        sink->close();
    });
    return 0;
}

int runLeaders(const LeadersJob& job) {
    DataFile file;
    openDataFileForReading(file);
    requireTeamOnFile(file, job.teamSelection);
    guarded(file, [&] {
        const std::vector<Leader> leaders = findLeaders(file, job.teamSelection, job.options);
        StandardOutputSink out;
        out.write(leaderTable(leaders, job.options.by));
    });
    return 0;
}

int runTeams(ExportFormat format) {
    DataFile file;
    openDataFileForReading(file);
    guarded(file, [&] { StandardOutputSink().write(teamTable(teamsOnFile(file), format)); });
    return 0;
}

int runCheck() {
    DataFile file;
    openShared(file, kExitCouldNotCheck);
    const CheckResult result = checkDataFile(file);
    std::string text;
    for (const std::string& finding : result.findings) text += finding + "\n";
    text += result.summary + "\n";
    try {
        StandardOutputSink().write(text);
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what(), kExitCouldNotCheck);
    }
    if (result.readStatus != file_status::Ok) {
        throw JobFailure(
            dataFileName(file) + ": " + std::string(fileErrorMessage(result.readStatus)),
            kExitCouldNotCheck);
    }
    return result.findings.empty() ? kExitDone : kExitJobFailed;
}

}  // namespace bsk
