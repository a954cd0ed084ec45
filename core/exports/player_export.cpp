#include "core/exports/player_export.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "base/text_format.h"
#include "core/exports/byte_vector.h"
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

using byte_vector::kSignedVectorIndexes;
using byte_vector::kVectorBytes;
using byte_vector::SignedByteVector;

// True when the stored text of a record's field is its own CSV field: printable ASCII without
// a comma or a quote (its own UTF-8, no quotes), that a spreadsheet would not take for a
// formula. Read sixteen bytes at a time from the record over the field's capacity: the lanes
// past the text (the rest of its field or the next one) are not counted.
template <TextField field>
bool isPlainCsvText(const RecordBuffer& record, std::string_view stored) {
    constexpr auto kStart = static_cast<std::size_t>(textOffset(field) + 1);
    constexpr std::size_t kPieces =
        (static_cast<std::size_t>(textCapacity(field)) + kVectorBytes - 1) / kVectorBytes;
    static_assert(kStart + kPieces * kVectorBytes <= sizeof(RecordBuffer));
    static_assert(textCapacity(field) < 128);  // a length in a signed lane
    if (needsFormulaGuard(stored)) return false;
    const std::uint8_t* at = record.data() + kStart;
    const SignedByteVector length = SignedByteVector{} + static_cast<std::int8_t>(stored.size());
    SignedByteVector notPlain{};
    for (std::size_t piece = 0; piece < kPieces; ++piece, at += kVectorBytes) {
        const SignedByteVector bytes = byte_vector::loadSignedBytes(at);
        const SignedByteVector inText =
            kSignedVectorIndexes + static_cast<std::int8_t>(piece * kVectorBytes) < length;
        notPlain |= inText &
                    ((bytes < ' ') | (bytes == std::int8_t{127}) | (bytes == ',') | (bytes == '"'));
    }
    return !byte_vector::anyLane(notPlain);
}

// A text column that is not plain as a CSV field: its UTF-8, quoted or guarded as it needs.
void appendCsvText(std::string& out, const PlayerFigures& figures, ExportColumn column) {
    const std::size_t start = out.size();
    appendColumnText(out, figures, column);
    const std::string_view text = std::string_view(out).substr(start);
    if (needsQuotes(text) || needsFormulaGuard(text)) {
        const std::string field = out.substr(start);
        out.resize(start);
        appendCsvField(out, field);
    }
}

// Room for a whole row whose texts are plain: every number, every text at its capacity, the
// commas and the line end.
constexpr std::size_t kCsvRowRoom =
    kExportColumns.size() * (kNumberTextRoom + 1) +
    static_cast<std::size_t>(textCapacity(TextField::LastName) +
                             textCapacity(TextField::FirstName) + textCapacity(TextField::Team) +
                             textCapacity(TextField::Comments)) +
    kLineEnd.size();

// The row in one pass over the columns, each known when compiled, so each number is its
// column's formula and digits formed in place. The row is formed in one buffer and appended at
// once; a text that is not plain (rare) is appended to out after what is formed before it.
template <std::size_t... index>
void appendCsvColumns(std::string& out, const PlayerFigures& figures,
                      std::index_sequence<index...>) {
    char row[kCsvRowRoom];
    char* at = row;
    const auto flush = [&] {
        out.append(row, static_cast<std::size_t>(at - row));
        at = row;
    };
    const auto put = [&]<std::size_t position>() __attribute__((always_inline)) {
        if constexpr (position > 0) *at++ = ',';
        constexpr ExportColumn column = kExportColumns[position].column;
        if constexpr (columnInfo(column).kind == ColumnKind::Text) {
            constexpr TextField field = *textFieldOf(column);
            std::string_view stored = recordText(figures.record, field);
            if (!stored.empty() && stored.back() == ' ') stored = withoutTrailingBlanks(stored);
            if (isPlainCsvText<field>(figures.record, stored)) {
                // The whole field copied, a size known when compiled, its text kept.
                constexpr auto kCapacity = static_cast<std::size_t>(textCapacity(field));
                std::memcpy(at, figures.record.data() + textOffset(field) + 1, kCapacity);
                at += stored.size();
            } else {
                flush();
                appendCsvText(out, figures, column);
            }
        } else {
            at = putNumberText<column>(at, figures);
        }
    };
    (put.template operator()<index>(), ...);
    std::memcpy(at, kLineEnd.data(), kLineEnd.size());
    at += kLineEnd.size();
    flush();
}

}  // namespace

void appendCsvRow(std::string& out, const PlayerFigures& figures) {
    appendCsvColumns(out, figures, std::make_index_sequence<kExportColumns.size()>());
}

// The object of one row with every key in column order, built once; each row sets the values
// in place, so the keys are not built and looked up again for every player.
class ExportWriter::JsonRow {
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

ExportWriter::ExportWriter(ExportFormat format, bool withFileColumn, const ExportOutput& output)
    : format_(format), pending_(output), withFileColumn_(withFileColumn) {
    std::string& pending = pending_.text();
    if (format_ == ExportFormat::Csv) {
        if (withFileColumn_) pending.append(kFileColumn).push_back(',');
        appendCsvHeader(pending);
    } else {
        jsonRow_ = std::make_unique<JsonRow>(withFileColumn_);
        pending.push_back('[');
    }
}

ExportWriter::~ExportWriter() = default;

void ExportWriter::setFile(std::string_view fileName) {
    fileName_ = fileName;
    fileField_.clear();
    appendCsvField(fileField_, fileName);
    fileField_.push_back(',');
}

void ExportWriter::row(const PlayerFigures& figures) {
    std::string& pending = pending_.text();
    if (format_ == ExportFormat::Csv) {
        if (withFileColumn_) pending.append(fileField_);
        appendCsvRow(pending, figures);
    } else {
        pending.append(first_ ? "\n" : ",\n");
        jsonRow_->append(pending, fileName_, figures);
    }
    first_ = false;
    pending_.endRow();
}

void ExportWriter::finish() {
    if (format_ == ExportFormat::Json) pending_.text().append(first_ ? "]\n" : "\n]\n");
    pending_.flush();
}

void writeExport(DataFile& file, std::string_view teamSelection, ExportFormat format,
                 const ExportOutput& output, const SplitTotals* split) {
    ExportWriter writer(format, false, output);
    forEachPlayerFigures(file, teamSelection, "EXPORT", split,
                         [&writer](const PlayerFigures& figures) { writer.row(figures); });
    writer.finish();
}

}  // namespace bsk
