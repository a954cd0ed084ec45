/*
 * Checks the data file, then its game log against it, and prints the findings of both with one
 * summary. The text is put together whole and written before the exit status is settled. That way
 * a file that fails to read still shows what was found up to then.
 */
#include "commandline/check_command.h"

#include "commandline/command_line.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/data/data_file_check.h"
#include "core/gamelog/game_log.h"
#include "core/gamelog/game_log_check.h"

namespace bsk {

void setUpCheck(CLI::App& /*command*/, CheckOptions& /*options*/) {}

int runCheck(const CheckOptions& /*options*/, const Context& context) {
    DataFile file;
    openDataFileShared(context, file, kExitCouldNotCheck);
    const CheckResult result = checkDataFile(file);
    std::vector<std::string> logFindings;
    // The log is compared with the data file's totals, so it is skipped when that file could not
    // be read.
    if (result.readStatus == file_status::Ok) {
        try {
            logFindings = checkGameLog(GameLog::pathFor(file.path()), file);
        } catch (const DataFileError& error) {
            // A data file damaged where the totals are read: its own findings say where.
            logFindings.push_back(GameLog::pathFor(file.path()).filename().string() +
                                  ": not checked against the totals (" +
                                  std::string(fileErrorMessage(error.status)) + ")");
        }
    }
    std::string text;
    for (const std::string& finding : result.findings) text += finding + "\n";
    for (const std::string& finding : logFindings) text += finding + "\n";
    text += result.summary + "\n";
    if (!logFindings.empty()) {
        text += std::to_string(logFindings.size()) +
                (logFindings.size() == 1 ? " finding" : " findings") + " in the game log\n";
    }
    try {
        StandardOutputSink().write(text);
    } catch (const ReportOutputError& error) {
        // Left to runCommandLine, this error would exit 1, the status that means findings.
        throw JobFailure(error.what(), kExitCouldNotCheck);
    }
    if (result.readStatus != file_status::Ok) {
        failWithStatus(file, result.readStatus, kExitCouldNotCheck);
    }
    // Findings in the game log alone are enough for status 1.
    return result.findings.empty() && logFindings.empty() ? kExitDone : kExitJobFailed;
}

}  // namespace bsk
