/*
 * Turns a Table of typed cells into aligned text, CSV or JSON. The cell helpers decide when a
 * value is unknown, and the three renderers then show that as blanks, an empty field or null.
 * Cells are matched to columns by position, so a row must not have more cells than there are
 * columns, and its cells must follow the column order.
 */
#include "commandline/game_tables.h"

#include <algorithm>
#include <charconv>

#include "base/number_text.h"
#include "base/utf8.h"
#include "core/exports/player_export.h"

namespace bsk {

namespace {

std::string cellText(const TableCell& cell) {
    if (const auto* number = std::get_if<std::int64_t>(&cell)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    if (const auto* decimal = std::get_if<DecimalText>(&cell)) return decimal->text;
    return {};
}

// Pads by code points, not bytes: "é" is two bytes but counts as one, so at width 3 it gets two
// blanks. A text wider than the column is written whole.
void appendPadded(std::string& line, const std::string& text, std::size_t width, bool right) {
    const std::size_t length = utf8::codePointCount(text);
    const std::string padding(width > length ? width - length : 0, ' ');
    if (right) line += padding;
    line += text;
    if (!right) line += padding;
}

}  // namespace

// Any other name gives Text, so a misspelt format has to be rejected before this call, as the
// options' IsMember checks do.
TableFormat tableFormatNamed(std::string_view name) {
    if (name == "csv") return TableFormat::Csv;
    if (name == "json") return TableFormat::Json;
    return TableFormat::Text;
}

TableCell numberCell(const std::optional<std::int64_t>& value) {
    if (!value) return {};
    return *value;
}

// 1 of 2 gives "0.500". Zero attempts give an unknown cell, which keeps "no attempts" apart from a
// ratio of 0.
TableCell ratioCell(std::int64_t made, std::int64_t attempted) {
    if (attempted <= 0) return {};
    char text[kNumberTextRoom];
    char* end = putRatio(text, Ratio{made, attempted}, 3);
    return DecimalText{std::string(text, static_cast<std::size_t>(end - text))};
}

TableCell textCell(std::string text) {
    if (text.empty()) return {};
    return text;
}

// Needs two passes: every cell is turned into text first, because a column's width is known only
// after its last row.
std::string tableText(const Table& table) {
    std::vector<std::size_t> widths;
    for (const TableColumn& column : table.columns) {
        widths.push_back(utf8::codePointCount(column.heading));
    }
    std::vector<std::vector<std::string>> texts;
    for (const auto& row : table.rows) {
        std::vector<std::string>& rowTexts = texts.emplace_back();
        for (std::size_t index = 0; index < row.size(); ++index) {
            rowTexts.push_back(cellText(row[index]));
            widths[index] = std::max(widths[index], utf8::codePointCount(rowTexts.back()));
        }
    }
    std::string text;
    auto appendLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (index > 0) line += "  ";
            appendPadded(line, cells[index], widths[index], table.columns[index].rightAligned);
        }
        // For a line of blanks alone find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // line is erased and an empty one remains.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    };
    std::vector<std::string> headings;
    for (const TableColumn& column : table.columns) headings.push_back(column.heading);
    appendLine(headings);
    for (const auto& row : texts) appendLine(row);
    return text;
}

std::string tableCsv(const Table& table) {
    std::string csv;
    for (std::size_t index = 0; index < table.columns.size(); ++index) {
        if (index > 0) csv += ',';
        appendCsvField(csv, table.columns[index].key);
    }
    csv += "\r\n";
    for (const auto& row : table.rows) {
        for (std::size_t index = 0; index < row.size(); ++index) {
            if (index > 0) csv += ',';
            // A text as the export writes it (a formula's first character guarded); a number
            // as it is.
            if (std::holds_alternative<std::string>(row[index])) {
                appendCsvField(csv, std::get<std::string>(row[index]));
            } else {
                // An unknown cell adds nothing between its commas, so the later fields keep their
                // places.
                csv += cellText(row[index]);
            }
        }
        csv += "\r\n";
    }
    return csv;
}

nlohmann::ordered_json tableJson(const Table& table) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : table.rows) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t index = 0; index < row.size(); ++index) {
            const std::string& key = table.columns[index].key;
            if (const auto* number = std::get_if<std::int64_t>(&row[index])) {
                object[key] = *number;
            } else if (const auto* text = std::get_if<std::string>(&row[index])) {
                object[key] = *text;
            } else if (const auto* decimal = std::get_if<DecimalText>(&row[index])) {
                double value = 0;
                // The decimal text becomes a JSON number, so "0.500" is output as 0.5. from_chars
                // ignores the locale and expects a point as the decimal sign.
                std::from_chars(decimal->text.data(), decimal->text.data() + decimal->text.size(),
                                value);
                object[key] = value;
            } else {
                // The key is written even without a value, so every object carries the same keys
                // as the other rows.
                object[key] = nullptr;
            }
        }
        rows.push_back(std::move(object));
    }
    return rows;
}

}  // namespace bsk
