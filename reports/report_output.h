#pragma once
// The report output shared by the four reports: the destination (ReportFile), the options
// chosen on the Team Selection Screen, and the page state (header, line count, page breaks).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/bsktcomm.h"
#include "screen/counted_string.h"

namespace bsk {

// A destination that cannot be opened, written or closed, or a spooler that fails. The
// reports menu shows what() as its message; the program goes on.
struct ReportOutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where report bytes go: the print spooler, nothing (NUL) or a file.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void write(std::string_view bytes) = 0;  // throws ReportOutputError
    virtual void close() = 0;                        // throws ReportOutputError
};

// ReportFile: a sequential text output on the sink chosen by the destination text.
class ReportFile {
public:
    // Opens the destination (trailing blanks removed); throws ReportOutputError. The data
    // file itself is refused.
    void open(std::string_view destination, const DataFile& dataFile);
    void write(std::string_view text);  // a text written whole
    void write(char character);
    // A text in a field of width: right-aligned with leading blanks, or cut to its first
    // width characters.
    void writeInWidth(std::string_view text, int width);
    // A whole number right-aligned in width, written whole when longer.
    void writeNumber(long value, int width);
    void endLine();  // 0x0D 0x0A
    void formFeed();  // 0x0C
    bool lineOpen() const { return lineOpen_; }
    void close();  // flushes and closes; throws ReportOutputError
    // Drops what is pending and releases the destination without reporting failures (a run
    // that failed on its output).
    void discard() noexcept;
    bool isOpen() const { return sink_ != nullptr; }

private:
    void flush();
    std::unique_ptr<ReportSink> sink_;
    std::string pending_;
    bool lineOpen_ = false;
};

// Module bsktreps's shared state and the print run: STARTPRINT, PAGEHEADER, ENDPRINT.
class ReportPrinter {
public:
    explicit ReportPrinter(Bsktcomm& comm);

    // Set by the options screen.
    CountedString<20> TeamSelection{"ALL"};
    CountedString<20> PrintDestination{"PRN:"};

    // Header lines 4-6, set by each report before STARTPRINT.
    CountedString<80> TitleLine;
    CountedString<80> GapLine{" "};
    CountedString<80> ColumnLine;

    void STARTPRINT();
    void PAGEHEADER();
    void ENDPRINT();
    // Adds the lines of one player to LineCount and starts a new page past 55 lines.
    void countLines(int lines);
    // Leaves a run that failed on its output: closes what is open, without the final form feed.
    void abandon() noexcept;

    bool selects(std::string_view team) const;  // TeamSelection "ALL" or exactly team

    ReportFile& out() { return ReportFile_; }
    std::int16_t pageNumber() const { return PageNumber; }
    std::int16_t lineCount() const { return LineCount; }
    Bsktcomm& comm() { return comm_; }

private:
    Bsktcomm& comm_;
    ReportFile ReportFile_;
    std::int16_t PageNumber = 0;
    std::int16_t LineCount = 0;
    CountedString<10> HeaderDate;
};

}  // namespace bsk
