#pragma once
// The pass over the data file that all four reports share: header texts, one record after
// another through the team filter, closing lines. No screen.

#include <cstdint>
#include <string_view>

#include "base/counted_string.h"
#include "core/data/data_file.h"
#include "core/data/player_record.h"
#include "core/reports/report_output.h"

namespace bsk {

// What one report prints; the walk does the rest.
class ReportBody {
  public:
    virtual ~ReportBody() = default;
    // TitleLine is this text followed by TeamSelection.
    virtual std::string_view titlePrefix() const = 0;
    virtual std::string_view columnLine() const = 0;
    // Step name of a failing read (the FILE ERROR screen's "IN:").
    virtual std::string_view stepName() const = 0;
    // Writes the lines of a selected player, adds it to the totals and returns the number of
    // lines written.
    virtual int writePlayer(ReportFile& out, std::int16_t recordNumber,
                            const PlayerRecord& player) = 0;
    // The lines after the last player (none for some reports).
    virtual void writeClosing(ReportFile& out) = 0;
};

// Header lines 4-6 of the report of body for teamSelection.
void setHeaderLines(ReportPages& pages, const ReportBody& body, std::string_view teamSelection);

// The players and the closing lines of one run, after the first page header and before the
// final form feed. The walk reads records 2, 3, ... until a read finds the end of the file, and
// stops after record 32767 (the last record number there is) even when a file holds more
// (forEachPlayer).
// A failing read throws DataFileError with the body's step name.
void walkPlayers(DataFile& file, std::string_view teamSelection, ReportPages& pages,
                 ReportBody& body);

}  // namespace bsk
