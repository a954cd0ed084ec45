#pragma once
// CSV text (RFC 4180, UTF-8, CR LF or LF line ends) read as a stream: the fields of each row
// are handed on as they are parsed, with the line the row starts on, so that nothing but the
// field being read is held.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/imports/import_problem.h"

struct csv_parser;

namespace bsk {

// A field of this many bytes is more than any column holds: it ends the reading, so that a file
// without separators or line ends (a huge sparse file) is refused at its start.
inline constexpr std::size_t kLongestCsvField = 65536;

// The bytes read from a file at a time.
inline constexpr std::size_t kCsvBlockSize = 65536;

// What the fields of the text go to: the fields of each row in order, then its end. Blank lines
// give no row.
class CsvConsumer {
  public:
    virtual ~CsvConsumer() = default;
    // A field of the row that starts on line (the same line for every field of the row).
    virtual void field(int line, std::string_view text) = 0;
    virtual void rowEnd() = 0;
    // True once nothing that follows can change the outcome: the reading stops.
    virtual bool stopped() const { return false; }
};

// Fields are taken exactly as written (no blanks trimmed); a byte-order mark at the start is
// skipped. The separator is the one given, or the one the header line holds (csv_header.h): the
// header is held until its line ends, then read with it.
class CsvReader {
  public:
    explicit CsvReader(CsvConsumer& consumer, std::optional<char> separator = std::nullopt);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Reads the next bytes of the text, cut anywhere. False once the reading is over: a
    // problem was found or the consumer has stopped.
    bool feed(std::string_view bytes);
    // The end of the text. False when it gives a problem.
    bool finish();
    // Reads the open file fd to its end in blocks of kCsvBlockSize, then finishes. Returns 0,
    // or the errno of a failed read.
    int readFile(int fd);

    // Set when the text is not UTF-8 or not CSV, or holds a field too long.
    const std::optional<ImportProblem>& problem() const { return problem_; }
    // The separator given or found (a comma until the header line has been read).
    char separator() const { return separator_.value_or(','); }

  private:
    static void fieldRead(void* data, std::size_t size, void* self);
    static void rowRead(int, void* self);
    bool parse(std::string_view text);
    bool parseHeld(std::string_view text, bool ended);
    void useSeparator(char separator);
    bool parsePiece(std::string_view piece);
    bool notCsv();
    bool over() const { return problem_ || consumer_.stopped(); }

    struct ParserFree {
        void operator()(csv_parser* parser) const;
    };

    CsvConsumer& consumer_;
    std::unique_ptr<csv_parser, ParserFree> parser_;
    std::optional<ImportProblem> problem_;
    std::string heldBack_;  // the end of the bytes fed that may be the start of a character
    std::optional<char> separator_;  // until found, the header line is held
    std::string header_;             // the header line held, to its end outside quotes
    bool headerQuoted_ = false;      // the held header ends inside quotes
    bool atStart_ = true;            // nothing fed yet: a byte-order mark may come
    int line_ = 1;                   // the line being parsed
    bool lineEndFed_ = false;        // the last byte fed ended a line: the next one starts another
    bool crFed_ = false;             // that line end was a CR, which an LF may follow as one end
    bool inRow_ = false;
    int rowLine_ = 0;
};

struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRow> rows;              // the header line first; blank lines are left out
    std::optional<ImportProblem> problem;  // set when the text is not UTF-8 or not CSV
};

// The rows of a whole text, read as a file is (in blocks of kCsvBlockSize).
CsvTable readCsv(std::string_view text, std::optional<char> separator = std::nullopt);

}  // namespace bsk
