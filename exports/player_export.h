#pragma once
// The export of the players' figures: CSV (RFC 4180, a header line, every line ended by CR LF)
// or JSON (an array of objects keyed by the column names in column order, numbers as numbers,
// null where a value is undefined), one row per player in record order.

#include <functional>
#include <string>
#include <string_view>

#include "common/data_file.h"
#include "exports/player_figures.h"

namespace bsk {

// Html is the season page (exports/season_page.h), written by the export command itself.
enum class ExportFormat { Csv, Json, Html };

// Receives the export in pieces, each a whole number of rows.
using ExportOutput = std::function<void(std::string_view bytes)>;

// Writes the export of the players that teamSelection takes, as CSV or JSON. Throws DataFileError
// when the data file cannot be read; the rows before it have been written whole.
void writeExport(DataFile& file, std::string_view teamSelection, ExportFormat format,
                 const ExportOutput& output);

// One CSV field: quoted (inner quotes doubled) when it holds a comma, a quote, CR or LF.
void appendCsvField(std::string& out, std::string_view text);
// The CSV header line and the row of one player, each with its CR LF.
void appendCsvHeader(std::string& out);
void appendCsvRow(std::string& out, const PlayerFigures& figures);

}  // namespace bsk
