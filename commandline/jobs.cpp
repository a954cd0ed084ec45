#include "commandline/jobs.h"

#include "commandline/command_line.h"
#include "commandline/standard_output.h"
#include "core/data/file_problem.h"

namespace bsk {

void failWithStatus(const DataFile& file, std::int16_t status, int exitStatus) {
    throw JobFailure(dataFileName(file) + ": " + std::string(fileErrorMessage(status)), exitStatus);
}

void openDataFileShared(const Context& context, DataFile& file, int failureStatus) {
    context.enterDirectory(failureStatus);
    file.open(DataFile::Access::ReadShared);
    if (file.status() != file_status::Ok) {
        throw JobFailure(dataFileName(file) + ": " + dataFileOpenProblem(file), failureStatus);
    }
}

void openDataFileForReading(const Context& context, DataFile& file) {
    openDataFileShared(context, file, kExitJobFailed);
    try {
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
        if (utf8 && destinationKind(withoutTrailingBlanks(destination)) == DestinationKind::File) {
            return std::make_unique<Utf8Sink>(std::move(sink));
        }
        return sink;
    } catch (const ReportOutputError& error) {
        throw JobFailure(error.what());
    }
}

}  // namespace bsk
