#include "core/exports/player_export.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/exports/csv_formula.h"

namespace bsk {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

namespace {

bool needsQuotes(std::string_view text) {
    for (const char character : text) {
        if (character == ',' || character == '"' || character == '\r' || character == '\n') {
            return true;
        }
    }
    return false;
}

}  // namespace

void appendCsvField(std::string& out, std::string_view text) {
    const bool guarded = needsFormulaGuard(text);
    if (!needsQuotes(text)) {
        if (guarded) out.push_back(kFormulaGuard);
        out.append(text);
        return;
    }
    out.push_back('"');
    if (guarded) out.push_back(kFormulaGuard);
    for (const char character : text) {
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

namespace {

// The bytes of a stored text that are their own UTF-8 and need no quotes in a CSV field:
// printable ASCII but the comma and the quote. A table: the export looks up every byte.
constexpr std::array<bool, 256> kPlainCsvByte = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = ' '; byte < 0x7F; ++byte) plain[byte] = byte != ',' && byte != '"';
    return plain;
}();

// A text column as a CSV field: straight to out; the rare one that needs quotes is put back
// quoted.
void appendCsvText(std::string& out, const PlayerFigures& figures, ExportColumn column) {
    // The usual text, printable ASCII without a comma or a quote, is its own UTF-8 and its own
    // field, unless a spreadsheet would take it for a formula.
    const std::string_view stored = storedText(figures, column);
    if (!needsFormulaGuard(stored) && std::all_of(stored.begin(), stored.end(), [](char character) {
            return kPlainCsvByte[static_cast<unsigned char>(character)];
        })) {
        out.append(stored);
        return;
    }
    const std::size_t start = out.size();
    appendColumnText(out, figures, column);
    const std::string_view text = std::string_view(out).substr(start);
    if (needsQuotes(text) || needsFormulaGuard(text)) {
        const std::string field = out.substr(start);
        out.resize(start);
        appendCsvField(out, field);
    }
}

// The row in one pass over the columns, each known when compiled, so each number is its
// column's formula and digits formed in place. The numbers between two texts are formed in one
// buffer and appended at once.
template <std::size_t... index>
void appendCsvColumns(std::string& out, const PlayerFigures& figures,
                      std::index_sequence<index...>) {
    char numbers[kExportColumns.size() * (kNumberTextRoom + 1)];
    char* at = numbers;
    const auto flush = [&] {
        out.append(numbers, static_cast<std::size_t>(at - numbers));
        at = numbers;
    };
    const auto put = [&]<std::size_t position>() {
        if constexpr (position > 0) *at++ = ',';
        constexpr ExportColumn column = kExportColumns[position].column;
        if constexpr (columnInfo(column).kind == ColumnKind::Text) {
            flush();
            appendCsvText(out, figures, column);
        } else {
            at = putNumberText<column>(at, figures);
        }
    };
    (put.template operator()<index>(), ...);
    flush();
    out.append(kLineEnd);
}

}  // namespace

void appendCsvRow(std::string& out, const PlayerFigures& figures) {
    appendCsvColumns(out, figures, std::make_index_sequence<kExportColumns.size()>());
}

namespace {

// The object of one row with every key in column order, built once; each row sets the values
// in place, so the keys are not built and looked up again for every player.
class JsonRow {
  public:
    // withFile: each object starts with the key file.
    explicit JsonRow(bool withFile)
        : object_(nlohmann::ordered_json::object()), withFile_(withFile) {
        if (withFile_) object_[std::string(kFileColumn)] = nullptr;
        for (const ColumnInfo& info : kExportColumns) object_[std::string(info.name)] = nullptr;
    }

    void append(std::string& out, std::string_view fileName, const PlayerFigures& figures) {
        auto value = object_.begin();
        if (withFile_) {
            value.value() = fileName;
            ++value;
        }
        for (const ColumnInfo& info : kExportColumns) {
            switch (info.kind) {
                case ColumnKind::Text:
                    text_.clear();
                    appendColumnText(text_, figures, info.column);
                    value.value() = text_;
                    break;
                case ColumnKind::Whole:
                    value.value() = columnRatio(figures, info.column)->numerator;
                    break;
                case ColumnKind::Quotient:
                    if (const std::optional<double> number = exportedValue(figures, info.column)) {
                        value.value() = *number;
                    } else {
                        value.value() = nullptr;
                    }
                    break;
            }
            ++value;
        }
        out.append(object_.dump());
    }

  private:
    nlohmann::ordered_json object_;
    bool withFile_;
    std::string text_;
};

}  // namespace

void writeExportOf(const ExportPlayers& players, bool withFileColumn, ExportFormat format,
                   const ExportOutput& output) {
    PendingOutput pendingOutput(output);
    std::string& pending = pendingOutput.text();
    JsonRow jsonRow(withFileColumn);
    bool first = true;
    if (format == ExportFormat::Csv) {
        if (withFileColumn) pending.append(kFileColumn).push_back(',');
        appendCsvHeader(pending);
    } else {
        pending.push_back('[');
    }
    players([&](std::string_view fileName, const PlayerFigures& figures) {
        if (format == ExportFormat::Csv) {
            if (withFileColumn) {
                appendCsvField(pending, fileName);
                pending.push_back(',');
            }
            appendCsvRow(pending, figures);
        } else {
            pending.append(first ? "\n" : ",\n");
            jsonRow.append(pending, fileName, figures);
        }
        first = false;
        pendingOutput.endRow();
    });
    if (format == ExportFormat::Json) pending.append(first ? "]\n" : "\n]\n");
    pendingOutput.flush();
}

void writeExport(DataFile& file, std::string_view teamSelection, ExportFormat format,
                 const ExportOutput& output, const SplitTotals* split) {
    writeExportOf(
        [&](const ExportVisit& visit) {
            forEachPlayerFigures(file, teamSelection, "EXPORT", split,
                                 [&](const PlayerFigures& figures) { visit({}, figures); });
        },
        false, format, output);
}

}  // namespace bsk
