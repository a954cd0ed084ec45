/*
 * Writes the players' figures as CSV or JSON rows, or as a web page. runExport first turns the
 * typed options into an ExportJob, which is where usage errors arise, and only then opens files.
 * With --data the job goes through the league functions, even for a single path; without it the
 * one data file of the context is used. Either way the team is checked first, and a split or a
 * page is read before the destination is opened. The output then goes through a sink that has to
 * be closed at the end.
 */
#include "commandline/export_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "base/text_format.h"
#include "base/utf8.h"
#include "commandline/command_line.h"
#include "commandline/command_options.h"
#include "commandline/league_jobs.h"
#include "core/exports/season_page.h"
#include "core/league/league_page.h"
#include "core/league/league_reads.h"

namespace bsk {

namespace {

// The set-up lets only csv, json and html through, so whatever is left here is csv.
ExportFormat exportFormatNamed(const std::string& name) {
    if (name == "json") return ExportFormat::Json;
    if (name == "html") return ExportFormat::Html;
    return ExportFormat::Csv;
}

// The page is made whole before its destination is opened: a file that cannot be read leaves
// no page behind.
void writeSeasonPageJob(const ExportJob& job, DataFile& file, const Clock& clock) {
    const std::unique_ptr<GameLog> log = openGameLogForReading(file, job.split.has_value());
    SeasonPage page;
    guarded(file, [&] {
        page = readSeasonPage(file, job.teamSelection, clock.now(),
                              {.minGames = job.minGames, .log = log.get(), .split = job.split});
    });
    page.title = job.title;
    std::unique_ptr<ReportSink> sink = openOutput(job.output, file, false, DestinationUse::Export);
    guarded(file, [&] {
        writeSeasonPage(page, [&sink](std::string_view bytes) { sink->write(bytes); });
        // Closing belongs to the guarded work, so an error it raises is handled like one from the
        // writes.
        sink->close();
    });
}

void writeExportJob(const ExportJob& job, DataFile& file) {
    // A split's lines are read before the destination is opened: a log that cannot be read
    // leaves no file behind.
    std::optional<SplitTotals> split;
    if (job.split) {
        const std::unique_ptr<GameLog> log = openGameLogForReading(file, true);
        // Only the totals outlive this block; the log is released before the destination is
        // opened.
        guarded(file, [&] { split = splitTotals(*log, *job.split); });
    }
    std::unique_ptr<ReportSink> sink = openOutput(job.output, file, false, DestinationUse::Export);
    guarded(file, [&] {
        // The rows are read from the data file while they are written, so unlike the page, a read
        // that fails here can come after the destination was opened.
        writeExport(
            file, job.teamSelection, job.format,
            [&sink](std::string_view bytes) { sink->write(bytes); }, split ? &*split : nullptr);
        sink->close();
    });
}

// The export of a league: every file opened and locked, then the rows streamed file after file.
int runLeagueExport(const ExportJob& job, const std::vector<std::string>& paths,
                    const Context& context) {
    const std::vector<LeagueFile> files = openLeagueForReading(paths, context);
    // A team that does not fit is found before any output is opened.
    requireTeamInLeague(files, job.teamSelection);
    if (job.format == ExportFormat::Html) {
        // One file's page is the file's own; several files' the league's.
        if (files.size() == 1) {
            // This path sets the title on the page after reading it, while readLeaguePage below
            // takes the title as an argument.
            writeSeasonPageJob(job, *files.front().file, context.clock);
            return kExitDone;
        }
        SeasonPage page;
        guardedLeague([&] {
            page =
                readLeaguePage(files, job.teamSelection, context.clock.now(),
                               {.minGames = job.minGames, .split = job.split, .title = job.title});
        });
        std::unique_ptr<ReportSink> sink = openLeagueOutput(job.output, files);
        guardedLeague([&] {
            writeSeasonPage(page, [&sink](std::string_view bytes) { sink->write(bytes); });
            sink->close();
        });
        return kExitDone;
    }
    std::optional<std::vector<SplitTotals>> splits;
    // Read ahead of the sink for the same reason as in writeExportJob.
    if (job.split) guardedLeague([&] { splits = leagueSplitTotals(files, *job.split); });
    std::unique_ptr<ReportSink> sink = openLeagueOutput(job.output, files);
    guardedLeague([&] {
        writeLeagueExport(
            files, job.teamSelection, job.format,
            [&sink](std::string_view bytes) { sink->write(bytes); }, splits ? &*splits : nullptr);
        sink->close();
    });
    return kExitDone;
}

}  // namespace

// The number, the team and the title are stored as typed; exportJobOf converts and checks them
// once parsing is done.
void setUpExport(CLI::App& command, ExportOptions& options) {
    command.add_option("--format", options.format, "csv (the default), json or html")
        ->option_text("FORMAT")
        ->check(CLI::IsMember({"csv", "json", "html"}));
    addTeamOption(command, options.team);
    command
        .add_option("--output", options.output,
                    "the file to write (\"-\", standard output, by default; NUL discards)")
        ->option_text("FILE");
    command
        .add_option("--min-games", options.minGames,
                    "the season page's leader chart leaves out the players with fewer games "
                    "(default 1)")
        ->option_text("N");
    command
        .add_option("--title", options.title,
                    "the season page's title (default: the team, \"All players\" or, with "
                    "several --data files, the teams' names)")
        ->option_text("TEXT");
    addSplitOptions(command, options.split);
    addDataOption(command, options.data);
}

// Needs no open data file, so runExport calls it first and a bad argument ends the command before
// any file is opened.
ExportJob exportJobOf(const ExportOptions& options) {
    ExportJob job;
    job.output = outputTargetOf(options.output);
    job.format = exportFormatNamed(options.format);
    job.teamSelection = teamSelectionOf(options.team);
    if (options.minGames) {
        // An option that would have no effect on CSV or JSON is refused rather than ignored.
        if (job.format != ExportFormat::Html) {
            throw UsageError("--min-games: only the season page (--format html) has a chart");
        }
        // 0 is accepted here as the least value, below the default of 1.
        job.minGames = wholeArgument(*options.minGames, 0, "--min-games");
    }
    if (options.title) {
        if (job.format != ExportFormat::Html) {
            throw UsageError("--title: only the season page (--format html) has a title");
        }
        const std::string& title = *options.title;
        if (withoutTrailingBlanks(title).empty()) throw UsageError("--title: TEXT is empty");
        // The valid prefix is as long as the title only when every byte of it belongs to good
        // UTF-8.
        if (utf8::validPrefixLength(title) != title.size()) {
            throw UsageError("--title: TEXT is not UTF-8");
        }
        if (std::any_of(title.begin(), title.end(), [](char byte) {
                // The cast matters where char is signed: the first byte of an accented letter,
                // 0xC3, would be -61 there, below 0x20, and the title would be refused. Tabs and
                // line breaks are refused as well.
                return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
            })) {
            throw UsageError("--title: TEXT holds a control character");
        }
        job.title = title;
    }
    job.split = splitOf(options.split);
    // Standard output is ruled out first because its target names no destination to look at.
    // Trailing blanks are dropped for this test only; the job keeps the name as typed.
    if (!job.output.isStandardOutput() &&
        destinationKind(withoutTrailingBlanks(*job.output.destination)) ==
            DestinationKind::Spooler) {
        throw UsageError("--output: an export goes to a file; printer names are for reports");
    }
    return job;
}

int runExport(const ExportOptions& options, const Context& context) {
    const ExportJob job = exportJobOf(options);
    if (!options.data.empty()) return runLeagueExport(job, options.data, context);
    DataFile file;
    openDataFileForReading(context, file);
    requireTeamOnFile(file, job.teamSelection);
    if (job.format == ExportFormat::Html) {
        writeSeasonPageJob(job, file, context.clock);
    } else {
        writeExportJob(job, file);
    }
    return kExitDone;
}

}  // namespace bsk
