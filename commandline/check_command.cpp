#include "commandline/check_command.h"

#include "commandline/command_line.h"
#include "commandline/jobs.h"
#include "commandline/standard_output.h"
#include "core/data/data_file_check.h"

namespace bsk {

void setUpCheck(CLI::App& /*command*/, CheckOptions& /*options*/) {}

int runCheck(const CheckOptions& /*options*/, const Context& context) {
    DataFile file;
    openDataFileShared(context, file, kExitCouldNotCheck);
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
        failWithStatus(file, result.readStatus, kExitCouldNotCheck);
    }
    return result.findings.empty() ? kExitDone : kExitJobFailed;
}

}  // namespace bsk
