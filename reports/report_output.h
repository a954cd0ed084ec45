#pragma once
// The report output shared by the four reports: the destination (ReportFile), the page state
// (header, line count, page breaks) with no screen, and the full-screen print run.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/data_file.h"
#include "screen/counted_string.h"
#include "screen/screen.h"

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
    // Writes to a sink the caller opened (a command line's standard output, say).
    void open(std::unique_ptr<ReportSink> sink);
    void write(std::string_view text);  // a text written whole
    void write(char character);
    // A text in a field of width: right-aligned with leading blanks, or cut to its first
    // width characters.
    void writeInWidth(std::string_view text, int width);
    // A whole number right-aligned in width, written whole when longer.
    void writeNumber(long value, int width);
    void endLine();   // 0x0D 0x0A
    void formFeed();  // 0x0C
    bool lineOpen() const { return lineOpen_; }
    void close();  // flushes and closes; throws ReportOutputError
    // Drops what is pending and releases the destination without reporting failures (a run
    // that failed on its output).
    void discard() noexcept;
    bool isOpen() const { return sink_ != nullptr; }

  private:
    // Appends bytes to the pending chunk (a loop, not a library call: most pieces of a report
    // line are a few bytes) and hands a full chunk to the sink.
    void append(const char* bytes, std::size_t size);
    void appendBlanks(std::size_t count);
    void flush();
    std::unique_ptr<ReportSink> sink_;
    std::string pending_;  // its whole size is the buffer; used_ bytes are pending
    std::size_t used_ = 0;
    bool lineOpen_ = false;
};

// The pages of one print run on an open ReportFile: the header of each page, the line count
// and the page breaks, and the closing form feed. No screen.
class ReportPages {
  public:
    explicit ReportPages(ReportFile& out) : ReportFile_(out) {}
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // Header lines 4-6, set before the run begins.
    CountedString<80> TitleLine;
    CountedString<80> GapLine{" "};
    CountedString<80> ColumnLine;

    // Page 1 with its header; headerDate (MM-DD-YY) heads every page of the run.
    void begin(std::string_view headerDate);
    void PAGEHEADER();
    // Adds the lines of one player to LineCount and starts a new page past 55 lines.
    void countLines(int lines);
    // Ends the open line, writes the final form feed and closes the output.
    void finish();

    ReportFile& out() { return ReportFile_; }
    std::int16_t pageNumber() const { return PageNumber; }
    std::int16_t lineCount() const { return LineCount; }

  private:
    ReportFile& ReportFile_;
    std::int16_t PageNumber = 0;
    std::int16_t LineCount = 0;
    CountedString<10> HeaderDate;
};

// The ReportFile that ReportPrinter owns, constructed before the pages that write to it.
struct OwnedReportFile {
    ReportFile ownedFile_;
};

// Module bsktreps's shared state on the full screen: the options of the run, its ReportFile
// and pages, and the print run's screen steps.
class ReportPrinter : private OwnedReportFile, public ReportPages {
  public:
    // The data file is only compared with destinations, never read here.
    ReportPrinter(Screen& screen, const Clock& clock, const DataFile& dataFile);

    // Set from the options screen's choice.
    CountedString<20> TeamSelection{"ALL"};
    CountedString<20> PrintDestination{"PRN:"};

    // "Printing.." on the screen, PrintDestination opened, page 1 dated by the clock.
    void STARTPRINT();
    // The screen cleared and the run finished.
    void ENDPRINT();
    // Leaves a run that failed on its output: closes what is open, without the final form feed.
    void abandon() noexcept;

    bool selects(std::string_view team) const;  // TeamSelection "ALL" or exactly team

  private:
    Screen& screen_;
    const Clock& clock_;
    const DataFile& dataFile_;
};

}  // namespace bsk
