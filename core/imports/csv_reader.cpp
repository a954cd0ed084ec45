#include "core/imports/csv_reader.h"

#include <csv.h>

#include <algorithm>
#include <memory>

#include "base/utf8.h"

namespace bsk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Lines end with LF, CR LF or a CR alone (as files saved with old Macintosh line ends do).
std::size_t lineEndAfter(std::string_view text, std::size_t start) {
    const std::size_t at = text.find_first_of("\r\n", start);
    if (at == std::string_view::npos) return text.size();
    return text.substr(at).starts_with("\r\n") ? at + 2 : at + 1;
}

int lineEndsIn(std::string_view text) {
    int ends = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool pairedCr = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if ((text[at] == '\n' || text[at] == '\r') && !pairedCr) ++ends;
    }
    return ends;
}

int lineOf(std::string_view text, std::size_t offset) {
    return 1 + lineEndsIn(text.substr(0, offset));
}

// The parser's callbacks fill the table; the line being fed tells where a row starts.
struct Collector {
    CsvTable table;
    CsvRow row;
    int line = 1;

    static void field(void* data, std::size_t size, void* self) {
        auto& collector = *static_cast<Collector*>(self);
        std::string text(static_cast<const char*>(data), size);
        // The first field ends on the line being fed; a quoted one may have begun lines
        // earlier.
        if (collector.row.fields.empty()) {
            collector.row.line = collector.line - lineEndsIn(text);
        }
        collector.row.fields.push_back(std::move(text));
    }

    static void rowEnd(int, void* self) {
        auto& collector = *static_cast<Collector*>(self);
        collector.table.rows.push_back(std::move(collector.row));
        collector.row = CsvRow{};
    }
};

// Blanks and tabs are data, never trimmed.
int noSpace(unsigned char) {
    return 0;
}

}  // namespace

CsvTable readCsv(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    Collector collector;
    const std::size_t valid = utf8::validPrefixLength(text);
    if (valid != text.size()) {
        collector.table.problem = ImportProblem{lineOf(text, valid), "not UTF-8 text"};
        return collector.table;
    }

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        collector.table.problem = ImportProblem{1, "out of memory"};
        return collector.table;
    }
    const std::unique_ptr<csv_parser, void (*)(csv_parser*)> owner(&parser, csv_free);
    csv_set_space_func(&parser, noSpace);

    const auto notCsv = [&](int line) {
        const int error = csv_error(&parser);
        collector.table.problem = ImportProblem{
            line, error == CSV_EPARSE ? "not CSV (a quote out of place or never closed)"
                                      : std::string("not read: ") + csv_strerror(error)};
        return collector.table;
    };
    // Fed a line at a time, so that the callbacks know the line they are on.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = lineEndAfter(text, start);
        const std::size_t size = end - start;
        const char last = text[end - 1];
        if (csv_parse(&parser, text.data() + start, size, Collector::field, Collector::rowEnd,
                      &collector) != size) {
            return notCsv(collector.line);
        }
        start = end;
        if ((last == '\n' || last == '\r') && start < text.size()) ++collector.line;
    }
    if (csv_fini(&parser, Collector::field, Collector::rowEnd, &collector) != 0) {
        return notCsv(collector.line);
    }
    return collector.table;
}

}  // namespace bsk
