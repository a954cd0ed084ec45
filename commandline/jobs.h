#pragma once
// What the command line's jobs share. Each reads the data file of the current directory under
// a shared lock, writes its output and returns the exit status (0 done, 1 findings of check);
// a failure throws JobFailure with a message that names the file and the reason, and the exit
// status.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "commandline/command.h"
#include "core/data/data_file.h"
#include "core/gamelog/game_types.h"
#include "core/reports/report_destination.h"
#include "core/reports/report_output.h"

namespace bsk {

// "FILE: reason", printed as "bsktball: FILE: reason" with exit status 1 (2 for a check that
// could not be made), and the hint on the next line when there is one.
struct JobFailure : std::runtime_error {
    explicit JobFailure(const std::string& message, int status = 1, std::string hintText = {})
        : std::runtime_error(message), exitStatus(status), hint(std::move(hintText)) {}
    int exitStatus;
    std::string hint;
};

// Where a report or an export goes: standard output, or a destination as on the Team
// Selection Screen (printer names, NUL, a file), its text as given.
struct OutputTarget {
    std::optional<std::string> destination;  // empty: standard output

    bool isStandardOutput() const { return !destination; }
};

// Moves to the -C directory and opens the data file there for reading under a shared lock. A
// directory that cannot be entered, a missing file or a lock held by a running copy throws
// JobFailure with the reason in words (dataFileOpenProblem) and failureStatus.
void openDataFileShared(const Context& context, DataFile& file, int failureStatus);

// The same, failing with exit status 1, and the control record read: a damaged one throws
// JobFailure too.
void openDataFileForReading(const Context& context, DataFile& file);

// The sink for an output target. With utf8, code page 437 bytes are converted on their way to
// standard output or a file. Throws JobFailure.
std::unique_ptr<ReportSink> openOutput(const OutputTarget& target, const DataFile& file, bool utf8,
                                       DestinationUse use);

// Throws JobFailure for a data file failure with status (fileErrorMessage) and exitStatus.
[[noreturn]] void failWithStatus(const DataFile& file, std::int16_t status, int exitStatus = 1);

// Runs a job's output steps, turning output and read failures (of the data file and of the game
// log) into JobFailure.
template <typename Steps>
void guarded(const DataFile& file, Steps steps) {
    try {
        steps();
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    } catch (const DataFileError& error) {
        failWithStatus(file, error.status);
    } catch (const GameLogError& error) {
        throw JobFailure(error.what());
    }
}

// The team rule of export, leaders and the season page: a team selection ("ALL" or the
// 20-cell field) that takes no player of the open file throws JobFailure, "no player is on team
// "..."" with the closest teams as its hint.
void requireTeamOnFile(DataFile& file, const std::string& teamSelection);

// report's: the same message and hint on standard error, the report printed all the same.
void noteTeamNotOnFile(DataFile& file, const std::string& teamSelection);

}  // namespace bsk
