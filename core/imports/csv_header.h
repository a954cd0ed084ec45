#pragma once
// The header line of an import as spreadsheets save it: the separator found from it, names
// matched to export columns without regard to case (blanks and hyphens taken as underscores),
// and the columns left out with --ignore.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exports/export_columns.h"

namespace bsk {

// The separators an import takes: comma, semicolon (spreadsheets where the comma is the decimal
// mark) and tab.
inline constexpr std::string_view kSeparators = ",;\t";

// A separator as messages name it: "," ";" or tab.
std::string separatorName(char separator);

// The word for a separator on the command line: comma, semicolon or tab.
std::string_view separatorWord(char separator);

// The separator named on the command line (",", ";", "tab", a tab, "comma", "semicolon").
std::optional<char> separatorNamed(std::string_view name);

// The separators of kSeparators that the header line (its bytes, to its line end or further)
// holds outside quotes, each once, in the order of kSeparators.
std::string separatorsInHeader(std::string_view line);

// The separator a header line gives: the one it holds outside quotes, a comma when it holds none
// (a file of one column); nothing when it holds more than one. Problem: the reason then.
std::optional<char> separatorOfHeader(std::string_view line, std::string& problem);

// A header name as matched against the export columns: blanks around it left out, ASCII
// letters in lower case, blanks and hyphens inside as underscores ("Last Name" is last_name).
std::string headerKey(std::string_view name);

// Where each column of the header stands.
class ImportHeader {
  public:
    // ignored: names given to --ignore (matched as header names are); separator: the one given
    // on the command line, if it was.
    explicit ImportHeader(const std::vector<std::string>& ignored = {},
                          std::optional<char> separator = std::nullopt);

    // The next name of the header line: nothing when it is taken (an export column, an ignored
    // one, or a name left blank), otherwise the reason it is refused.
    std::optional<std::string> addName(std::string_view name);

    // The field of a column (-1: absent).
    int of(ExportColumn column) const { return index_[static_cast<std::size_t>(column)]; }
    bool has(ExportColumn column) const { return of(column) >= 0; }
    // All the fields of the header, ignored and unnamed ones included.
    std::size_t fields() const { return fields_; }
    // The fields that have no name in the header (spreadsheets save them for a cell formatted
    // past the last column): their cells must be empty.
    const std::vector<std::size_t>& unnamed() const { return unnamed_; }

  private:
    std::array<int, kExportColumns.size()> index_;
    std::vector<std::string> ignored_;
    std::vector<std::size_t> unnamed_;
    std::size_t fields_ = 0;
    std::optional<char> givenSeparator_;
};

}  // namespace bsk
