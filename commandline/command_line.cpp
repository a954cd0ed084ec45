#include "commandline/command_line.h"

#include <new>
#include <string>

#include "base/clock.h"
#include "commandline/command_parser.h"
#include "commandline/help_text.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/imports/printable_text.h"

namespace bsk {

namespace {

// The one-line message of a failure. It may quote an argument or a path (a destination, a -C
// directory), whose control bytes must not act on the terminal.
std::string failureLine(std::string_view what) {
    return std::string(kProgram) + ": " + printableText(what, what.size()) + "\n";
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, const LiveScreenRun& liveScreen) {
    holdStandardDescriptors();
    try {
        const ParsedCommandLine parsed = parseCommandLine(argc, argv);
        if (parsed.answer) {
            StandardOutputSink().write(*parsed.answer);
            return kExitDone;
        }
        const SystemClock clock;
        return parsed.run(Context{clock, parsed.directory, liveScreen});
    } catch (const UsageError& error) {
        writeStandardError(failureLine(error.what()) + usageText());
        return kExitUsage;
    } catch (const JobFailure& error) {
        writeStandardError(
            failureLine(error.what()) +
            (error.hint.empty() ? "" : printableText(error.hint, error.hint.size()) + "\n"));
        return error.exitStatus;
    } catch (const ReportOutputError& error) {
        writeStandardError(failureLine(error.what()));
        return kExitJobFailed;
    } catch (const std::bad_alloc&) {
        // Memory running out, as for a huge CSV file that an import reads whole.
        writeStandardError(std::string(kProgram) + ": out of memory\n");
        return kExitJobFailed;
    }
}

}  // namespace bsk
