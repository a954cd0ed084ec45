/*
 * Turns the selected players into CSV or JSON text and passes it to the output in pieces. Each
 * record becomes a set of figures, which the row writers format by walking kExportColumns, so
 * header, rows and object keys share one column order. Text collects in one buffer that is emptied
 * after a whole row once it reaches 64 KB.
 */
#include "exports/player_export.h"

#include <nlohmann/json.hpp>

#include "common/player_walk.h"

namespace bsk {

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void appendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (const char character : text) {
        // A quote inside the field is written twice: 6'5" becomes "6'5""".
        if (character == '"') out.push_back('"');
        out.push_back(character);
    }
    out.push_back('"');
}

void appendCsvHeader(std::string& out) {
    bool first = true;
    for (const ColumnInfo& info : kExportColumns) {
        if (!first) out.push_back(',');
        first = false;
        out.append(info.name);
    }
    out.append(kLineEnd);
}

void appendCsvRow(std::string& out, const PlayerFigures& figures) {
    std::string text;
    bool first = true;
    for (const ColumnInfo& info : kExportColumns) {
        if (!first) out.push_back(',');
        first = false;
        // Only texts can hold a comma, quote or line end, so they are built apart and quoted if
        // needed; numbers go straight into the row.
        if (info.kind == ColumnKind::Text) {
            text.clear();
            appendColumnText(text, figures, info.column);
            appendCsvField(out, text);
        } else {
            appendColumnText(out, figures, info.column);
        }
    }
    out.append(kLineEnd);
}

void appendJsonObject(std::string& out, const PlayerFigures& figures) {
    // The ordered kind keeps the keys in the order of insertion; the plain json type would sort
    // them by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const ColumnInfo& info : kExportColumns) {
        const std::string key(info.name);
        switch (info.kind) {
            case ColumnKind::Text:
                object[key] = columnText(figures, info.column);
                break;
            case ColumnKind::Whole:
                object[key] = columnRatio(figures, info.column)->numerator;
                break;
            case ColumnKind::Quotient:
                if (const std::optional<double> value = exportedValue(figures, info.column)) {
                    object[key] = *value;
                } else {
                    object[key] = nullptr;
                }
                break;
        }
    }
    out.append(object.dump());
}

void writeExport(DataFile& file, std::string_view teamSelection, ExportFormat format,
                 const ExportOutput& output) {
    std::string pending;
    // The size is checked after a row is added, so the buffer can pass the limit by one row; the
    // extra room is for that.
    pending.reserve(kFlushSize + 4096);
    bool first = true;
    if (format == ExportFormat::Csv) {
        appendCsvHeader(pending);
    } else {
        pending.push_back('[');
    }
    forEachPlayer(file, teamSelection, "EXPORT", [&](std::int16_t id, const RecordBuffer& record) {
        const PlayerFigures figures = playerFigures(id, record);
        if (format == ExportFormat::Csv) {
            appendCsvRow(pending, figures);
        } else {
            pending.append(first ? "\n" : ",\n");
            appendJsonObject(pending, figures);
        }
        first = false;
        if (pending.size() >= kFlushSize) {
            output(pending);
            pending.clear();
        }
    });
    // Without players this gives [] and a line end; otherwise the bracket stands on its own line
    // after the last object.
    if (format == ExportFormat::Json) pending.append(first ? "]\n" : "\n]\n");
    // For CSV this piece is empty when the last row has just caused a flush.
    output(pending);
}

}  // namespace bsk
