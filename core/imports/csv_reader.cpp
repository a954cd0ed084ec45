#include "core/imports/csv_reader.h"

#include <csv.h>
#include <unistd.h>

#include <cerrno>

#include "base/utf8.h"
#include "core/imports/csv_header.h"

namespace bsk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The longest UTF-8 sequence, less one: at most this many bytes at the end of a block can be
// the start of a character that the next block ends.
constexpr std::size_t kLongestPartialCharacter = 3;

// Lines end with LF, CR LF or a CR alone (as files saved with old Macintosh line ends do).
int lineEndsIn(std::string_view text) {
    int ends = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool pairedCr = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if ((text[at] == '\n' || text[at] == '\r') && !pairedCr) ++ends;
    }
    return ends;
}

// Blanks and tabs are data, never trimmed.
int noSpace(unsigned char) {
    return 0;
}

}  // namespace

void CsvReader::ParserFree::operator()(csv_parser* parser) const {
    csv_free(parser);
    delete parser;
}

CsvReader::CsvReader(CsvConsumer& consumer, std::optional<char> separator) : consumer_(consumer) {
    auto parser = std::make_unique<csv_parser>();
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
        problem_ = ImportProblem{1, "out of memory"};
        return;
    }
    parser_.reset(parser.release());
    csv_set_space_func(parser_.get(), noSpace);
    if (separator) useSeparator(*separator);
}

void CsvReader::useSeparator(char separator) {
    separator_ = separator;
    csv_set_delim(parser_.get(), static_cast<unsigned char>(separator));
}

CsvReader::~CsvReader() = default;

void CsvReader::fieldRead(void* data, std::size_t size, void* self) {
    auto& reader = *static_cast<CsvReader*>(self);
    if (reader.consumer_.stopped()) return;
    const std::string_view text(static_cast<const char*>(data), size);
    // The first field ends on the line being parsed; a quoted one may have begun lines earlier.
    if (!reader.inRow_) {
        reader.rowLine_ = reader.line_ - lineEndsIn(text);
        reader.inRow_ = true;
    }
    reader.consumer_.field(reader.rowLine_, text);
}

void CsvReader::rowRead(int, void* self) {
    auto& reader = *static_cast<CsvReader*>(self);
    reader.inRow_ = false;
    if (!reader.consumer_.stopped()) reader.consumer_.rowEnd();
}

bool CsvReader::notCsv() {
    const int error = csv_error(parser_.get());
    const std::string withSeparator =
        separator() == ',' ? "" : ", with " + separatorName(separator()) + " between fields";
    problem_ = ImportProblem{
        line_, error == CSV_EPARSE
                   ? "not CSV (a quote out of place or never closed" + withSeparator + ")"
                   : std::string("not read: ") + csv_strerror(error)};
    return false;
}

// Until the separator is known, the text is held to the end of the header line (outside
// quotes), which gives it; then the header and the rest are parsed with it. ended: no more text
// comes.
bool CsvReader::parseHeld(std::string_view text, bool ended) {
    if (separator_) return parse(text);
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        if (text[at] == '"') headerQuoted_ = !headerQuoted_;
        if (!headerQuoted_ && (text[at] == '\n' || text[at] == '\r')) break;
    }
    header_.append(text.substr(0, at));
    // A header longer than any field is read as it is: the reading ends at its long field.
    if (at == text.size() && !ended && header_.size() <= kLongestCsvField) return true;
    std::string problem;
    const std::optional<char> found = separatorOfHeader(header_, problem);
    if (!found) {
        problem_ = ImportProblem{1, problem};
        return false;
    }
    useSeparator(*found);
    const std::string header = std::move(header_);
    header_.clear();
    return parse(header) && parse(text.substr(at));
}

bool CsvReader::parsePiece(std::string_view piece) {
    if (csv_parse(parser_.get(), piece.data(), piece.size(), fieldRead, rowRead, this) !=
        piece.size()) {
        return notCsv();
    }
    // The parser's buffer holds the longest field so far (it grows in small steps).
    if (csv_get_buffer_size(parser_.get()) > kLongestCsvField) {
        problem_ = ImportProblem{
            line_, "a field of " + std::to_string(kLongestCsvField) + " bytes or more"};
        return false;
    }
    return !over();
}

// Fed a line at a time, so that the callbacks know the line they are on. A line's number
// goes up only when a byte after its end comes.
bool CsvReader::parse(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        if (lineEndFed_) {
            if (crFed_ && text[start] == '\n') {
                // The LF of a CR LF: the same line end.
                crFed_ = false;
                if (!parsePiece(text.substr(start, 1))) return false;
                ++start;
                continue;
            }
            ++line_;
            lineEndFed_ = false;
            crFed_ = false;
        }
        const std::size_t at = text.find_first_of("\r\n", start);
        const std::size_t end = at == std::string_view::npos ? text.size() : at + 1;
        if (!parsePiece(text.substr(start, end - start))) return false;
        if (at != std::string_view::npos) {
            lineEndFed_ = true;
            crFed_ = text[at] == '\r';
        }
        start = end;
    }
    return true;
}

bool CsvReader::feed(std::string_view bytes) {
    if (over()) return false;
    std::string joined;
    if (!heldBack_.empty()) {
        joined = heldBack_ + std::string(bytes);
        heldBack_.clear();
        bytes = joined;
    }
    if (atStart_) {
        // Too short to tell a byte-order mark yet.
        if (bytes.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(bytes)) {
            heldBack_ = bytes;
            return true;
        }
        if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
        atStart_ = false;
    }
    const std::size_t valid = utf8::validPrefixLength(bytes);
    if (valid != bytes.size() && bytes.size() - valid <= kLongestPartialCharacter) {
        // Perhaps a character that the next bytes end: told when they come.
        heldBack_ = bytes.substr(valid);
        return parseHeld(bytes.substr(0, valid), false);
    }
    if (!parseHeld(bytes.substr(0, valid), false)) return false;
    if (valid == bytes.size()) return true;
    problem_ = ImportProblem{line_ + (lineEndFed_ ? 1 : 0), "not UTF-8 text"};
    return false;
}

bool CsvReader::finish() {
    if (problem_) return false;
    if (consumer_.stopped()) return true;
    if (!heldBack_.empty()) {
        const std::string rest = std::move(heldBack_);
        heldBack_.clear();
        atStart_ = false;  // a start of the mark alone is no mark
        if (utf8::validPrefixLength(rest) != rest.size()) {
            problem_ = ImportProblem{line_ + (lineEndFed_ ? 1 : 0), "not UTF-8 text"};
            return false;
        }
        if (!parseHeld(rest, true)) return !problem_;
    }
    if (!separator_ && !parseHeld({}, true)) return !problem_;
    if (csv_fini(parser_.get(), fieldRead, rowRead, this) != 0) return notCsv();
    return true;
}

int CsvReader::readFile(int fd) {
    std::string block(kCsvBlockSize, '\0');
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        if (!feed(std::string_view(block).substr(0, static_cast<std::size_t>(got)))) return 0;
    }
    finish();
    return 0;
}

namespace {

// Collects the rows of a whole text.
struct Collector final : CsvConsumer {
    CsvTable table;
    CsvRow row;

    void field(int line, std::string_view text) override {
        row.line = line;
        row.fields.emplace_back(text);
    }
    void rowEnd() override {
        table.rows.push_back(std::move(row));
        row = CsvRow{};
    }
};

}  // namespace

CsvTable readCsv(std::string_view text, std::optional<char> separator) {
    Collector collector;
    CsvReader reader(collector, separator);
    bool going = true;
    for (std::size_t at = 0; going && at < text.size(); at += kCsvBlockSize) {
        going = reader.feed(text.substr(at, kCsvBlockSize));
    }
    if (going) reader.finish();
    collector.table.problem = reader.problem();
    return collector.table;
}

}  // namespace bsk
