#pragma once
// The tables of the game log's commands (games, game show, log) in their three forms: aligned
// text (UTF-8, one line a row), CSV (RFC 4180, a header line, every row ended by CR LF, texts
// as the export writes them) and JSON (an array of objects keyed by
// the column names in column order, numbers as numbers, null where a value is not known).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bsk {

enum class TableFormat { Text, Csv, Json };

// The --format values of the game log's commands.
TableFormat tableFormatNamed(std::string_view name);

// A number with decimals, as its text ("0.452"): a number in JSON.
struct DecimalText {
    std::string text;
};

// A cell: not known (empty, null), a number, or a text (UTF-8).
using TableCell = std::variant<std::monostate, std::int64_t, std::string, DecimalText>;

struct TableColumn {
    std::string key;      // the CSV and JSON name
    std::string heading;  // the text form's heading
    bool rightAligned = false;
};

struct Table {
    std::vector<TableColumn> columns;
    std::vector<std::vector<TableCell>> rows;  // a cell for each column

    void addRow(std::vector<TableCell> row) { rows.push_back(std::move(row)); }
};

// The text form: the headings, then the rows, columns two blanks apart, each as wide as its
// widest text; no trailing blanks.
std::string tableText(const Table& table);
std::string tableCsv(const Table& table);
nlohmann::ordered_json tableJson(const Table& table);

// A number cell, or an empty one.
TableCell numberCell(const std::optional<std::int64_t>& value);
// made / attempted with 3 decimals, or an empty cell when nothing was attempted.
TableCell ratioCell(std::int64_t made, std::int64_t attempted);
// A text cell, or an empty one when text is empty.
TableCell textCell(std::string text);

}  // namespace bsk
