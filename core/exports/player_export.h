#pragma once
// The export of the players' figures: CSV (RFC 4180, a header line, every line ended by CR LF)
// or JSON (an array of objects keyed by the column names in column order, numbers as numbers,
// null where a value is undefined), one row per player in record order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/data_file.h"
#include "core/exports/player_figures.h"
#include "core/exports/player_split.h"

namespace bsk {

// Html is the season page (exports/season_page.h), written by the export command itself.
enum class ExportFormat { Csv, Json, Html };

// Receives the export in pieces, each a whole number of rows.
using ExportOutput = std::function<void(std::string_view bytes)>;

// The text of an export on its way to an ExportOutput: handed on in pieces of whole rows of
// about 64 KiB, so that the export of a full file is never held whole.
class PendingOutput {
  public:
    explicit PendingOutput(const ExportOutput& output) : output_(output) {
        text_.reserve(kFlushSize + 16 * 1024);
    }
    std::string& text() { return text_; }
    // After each row: hands the text on once it is large enough.
    void endRow() {
        if (text_.size() >= kFlushSize) flush();
    }
    // Hands on what is pending (at the end of the export).
    void flush() {
        output_(text_);
        text_.clear();
    }

  private:
    static constexpr std::size_t kFlushSize = 64 * 1024;
    const ExportOutput& output_;
    std::string text_;
};

// The export of players in the order they are given, from one file or from several (a
// league): with the file column each row starts with the column file, the name of the
// player's file (UTF-8, as it is shown). The header is written when it is made, each row as it
// is given, the end by finish(); the text is handed on in pieces of whole rows.
inline constexpr std::string_view kFileColumn = "file";
class ExportWriter {
  public:
    ExportWriter(ExportFormat format, bool withFileColumn, const ExportOutput& output);
    ~ExportWriter();
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    // The file of the rows that follow (with the file column).
    void setFile(std::string_view fileName);
    void row(const PlayerFigures& figures);
    // Ends the export and hands on what is pending.
    void finish();

  private:
    class JsonRow;
    ExportFormat format_;
    PendingOutput pending_;
    std::unique_ptr<JsonRow> jsonRow_;
    bool withFileColumn_;
    bool first_ = true;
    std::string fileName_;
    std::string fileField_;  // the CSV field of fileName_ and its comma, made once per file
};

// Writes the export of the players that teamSelection takes, as CSV or JSON, their figures those
// of split when there is one. Throws DataFileError when the data file cannot be read; the rows
// before it have been written whole.
void writeExport(DataFile& file, std::string_view teamSelection, ExportFormat format,
                 const ExportOutput& output, const SplitTotals* split = nullptr);

// One CSV text field: with a leading ' when a spreadsheet would take it for a formula
// (csv_formula.h), quoted (inner quotes doubled) when it holds a comma, a quote, CR or LF.
void appendCsvField(std::string& out, std::string_view text);
// The CSV header line and the row of one player, each with its CR LF.
void appendCsvHeader(std::string& out);
void appendCsvRow(std::string& out, const PlayerFigures& figures);

}  // namespace bsk
