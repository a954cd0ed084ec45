#pragma once
// The sink behind a report destination text: the print spooler for the printer names, nothing
// for NUL, and a file for anything else.

#include <memory>
#include <string>
#include <string_view>

#include "base/text_format.h"  // withoutTrailingBlanks, for destinations typed into a field
#include "core/data/data_file.h"
#include "core/reports/report_output.h"

namespace bsk {

enum class DestinationKind { Spooler, Discard, File };

// PRN, LPT1, LPT2, LPT3 (any case, with or without the colon) go to the spooler; NUL and NUL:
// discard; anything else is a file path. The text has its trailing blanks removed already.
DestinationKind destinationKind(std::string_view destination);

// How a destination text is written: typed on a screen, in code page 437 (its path is
// converted to the locale's character set), or given in the locale's character set already.
enum class DestinationText { Cp437, Local };

// What is written to the destination, as its messages name it ("Cannot open export
// destination ...").
enum class DestinationUse { Report, Export };

// Opens the sink for a destination (trailing blanks removed here). A file destination that is
// one of the program's own files (the data file, BSKTBALL.BAK, the game log BSKTBALL.DB and
// its backup BSKTBALL.DB.BAK beside it: by any name of the same file, or by its name in any
// case) is refused before anything is opened, and so is one that is not a regular file, a
// printer or a memory device such as /dev/null (a FIFO, a socket, a terminal): nothing is
// waited on and no report byte reaches the screen. Throws ReportOutputError.
std::unique_ptr<ReportSink> openReportDestination(std::string_view destination,
                                                  const DataFile& dataFile,
                                                  DestinationText text = DestinationText::Cp437,
                                                  DestinationUse use = DestinationUse::Report);

// The same refusal of a file destination at path (as given: destination) that is one of the
// program's own files of dataFile, for an output of several data files that are checked in
// turn. Throws ReportOutputError.
void refuseProgramFile(const std::string& path, std::string_view destination,
                       const DataFile& dataFile, DestinationUse use);

// A failure message of at most 75 characters (the width of the menus' message line):
// before + destination + after, the destination cut (and marked "...") when the whole would
// be longer.
std::string destinationMessage(std::string_view before, std::string_view destination,
                               std::string_view after);

}  // namespace bsk
