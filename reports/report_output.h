#pragma once
// The report output shared by the four reports: the destination (ReportFile), the page state
// (header, line count, page breaks) with no screen, and the full-screen print run.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/short_copy.h"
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
    // A real number text (realText with decimals) right-aligned in width, or tooLong when
    // that text takes more than width characters.
    void writeReal(float value, int decimals, int width, std::string_view tooLong);
    void endLine();   // 0x0D 0x0A
    void formFeed();  // 0x0C
    bool lineOpen() const { return lineOpen_; }
    void close();  // flushes and closes; throws ReportOutputError
    // Drops what is pending and releases the destination without reporting failures (a run
    // that failed on its output).
    void discard() noexcept;
    bool isOpen() const { return sink_ != nullptr; }

  private:
    // A report line is formed of some twenty pieces of a few bytes each, hundreds of thousands
    // of times a report: a piece up to kShortPiece bytes goes straight into room at the end of
    // the pending chunk (inline, below); a longer one through appendLong.
    static constexpr std::size_t kShortPiece = kShortCopy;
    // The next size (<= kShortPiece) bytes at the end of the pending chunk, counted as pending.
    // At least kShortPiece bytes are free from there: the chunk is handed to the sink first
    // when it has less.
    char* room(std::size_t size) {
        if (pending_.size() - used_ < kShortPiece) flush();
        char* to = pending_.data() + used_;
        used_ += size;
        return to;
    }
    // Writes text right-aligned in a field of fieldWidth (<= kShortPiece) bytes, text.size() <=
    // fieldWidth.
    void putInField(std::string_view text, std::size_t fieldWidth) {
        // kShortPiece blanks at once (the chunk always has the room), the text over their end.
        char* to = room(fieldWidth);
        std::memset(to, ' ', kShortPiece);
        copyShort(to + (fieldWidth - text.size()), text.data(), text.size());
    }
    void appendLong(const char* bytes, std::size_t size);
    void appendBlanks(std::size_t count);
    void flush();
    std::unique_ptr<ReportSink> sink_;
    std::string pending_;  // its whole size is the buffer; used_ bytes are pending
    std::size_t used_ = 0;
    bool lineOpen_ = false;
};

inline void ReportFile::write(std::string_view text) {
    if (!sink_ || text.empty()) return;
    if (text.size() <= kShortPiece) {
        copyShort(room(text.size()), text.data(), text.size());
    } else {
        appendLong(text.data(), text.size());
    }
    lineOpen_ = true;
}

inline void ReportFile::write(char character) {
    if (!sink_) return;
    *room(1) = character;
    lineOpen_ = true;
}

inline void ReportFile::writeInWidth(std::string_view text, int width) {
    if (!sink_ || width <= 0) return;
    const auto fieldWidth = static_cast<std::size_t>(width);
    if (fieldWidth <= kShortPiece) {
        putInField(text.substr(0, fieldWidth), fieldWidth);
    } else {
        if (text.size() < fieldWidth) appendBlanks(fieldWidth - text.size());
        write(text.substr(0, fieldWidth));
    }
    lineOpen_ = true;
}

inline void ReportFile::writeNumber(long value, int width) {
    if (!sink_) return;
    // The common case, a count that fits its field: its digits written from the field's end
    // over a run of blanks.
    static constexpr long kFits[] = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};
    if (value >= 0 && width > 0 && width < static_cast<int>(std::size(kFits)) &&
        value < kFits[width]) {
        char* to = room(static_cast<std::size_t>(width));
        std::memset(to, ' ', kShortPiece);
        char* cursor = to + width;
        do {
            *--cursor = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        lineOpen_ = true;
        return;
    }
    char digits[24];
    const std::string_view number(
        digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr -
                                         digits));
    const std::size_t fieldWidth =
        std::max<std::size_t>(static_cast<std::size_t>(std::max(width, 0)), number.size());
    if (fieldWidth <= kShortPiece) {
        putInField(number, fieldWidth);
    } else {
        appendBlanks(fieldWidth - number.size());
        appendLong(number.data(), number.size());
    }
    lineOpen_ = true;
}

inline void ReportFile::endLine() {
    write(std::string_view("\r\n"));
    lineOpen_ = false;
}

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
