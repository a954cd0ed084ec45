/*
 * Sends one of the printed reports to standard output, a print destination or a file. The typed
 * options first become a ReportJob, then the data file is opened, then the output, and printReport
 * writes from the one to the other.
 */
#include "commandline/report_command.h"

#include <CLI/CLI.hpp>

#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/standard_output.h"

namespace bsk {

namespace {

// Offensive is also the fallback. setUpReport admits just the four names, so a new kind has to be
// added both there and here.
ReportKind reportKindNamed(const std::string& name) {
    if (name == "defensive") return ReportKind::Defensive;
    if (name == "personal") return ReportKind::Personal;
    if (name == "ids") return ReportKind::Ids;
    return ReportKind::Offensive;
}

}  // namespace

void setUpReport(CLI::App& command, ReportCommandOptions& options) {
    command
        .add_option("kind", options.kind,
                    "offensive, defensive, personal (statistics) or ids (the ID listing)")
        ->required()
        ->option_text("KIND")
        ->check(CLI::IsMember({"offensive", "defensive", "personal", "ids"}));
    addTeamOption(command, options.team);
    command
        .add_option("--output", options.output,
                    "\"-\" (standard output, the default), PRN: or LPT1-3 (the print spooler), "
                    "NUL, or a file")
        ->option_text("DEST");
    command.add_flag("--utf8", options.utf8,
                     "UTF-8 instead of code page 437 (always on a terminal)");
}

ReportJob reportJobOf(const ReportCommandOptions& options) {
    ReportJob job;
    job.output = outputTargetOf(options.output);
    job.kind = reportKindNamed(options.kind);
    job.teamSelection = teamSelectionOf(options.team);
    job.utf8 = options.utf8;
    return job;
}

int runReport(const ReportCommandOptions& options, const Context& context) {
    // Bad option values throw here, before a file is opened or an output is begun.
    const ReportJob job = reportJobOf(options);
    DataFile file;
    openDataFileForReading(context, file);
    // A team without players gets the screen's report without players, with a note.
    noteTeamNotOnFile(file, job.teamSelection);
    // A terminal gets UTF-8 without being asked; a pipe or a file gets code page 437 unless --utf8
    // is given.
    const bool utf8 = job.utf8 || (job.output.isStandardOutput() && standardOutputIsTerminal());
    ReportFile out;
    // Opened after the data file, so that a data file that cannot be opened leaves the destination
    // untouched.
    out.open(openOutput(job.output, file, utf8, DestinationUse::Report));
    guarded(file, [&] {
        printReport(job.kind, file, job.teamSelection, out, dateText(context.clock.now()));
    });
    return kExitDone;
}

}  // namespace bsk
