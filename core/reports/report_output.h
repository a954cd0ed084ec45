#pragma once
// The report output shared by the four reports: the destination (ReportFile) and the page
// state (header, line count, page breaks), with no screen.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/counted_string.h"
#include "core/data/data_file.h"
#include "core/reports/report_pieces.h"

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
    // A sink that converts code page 437 to UTF-8 is given the report through writeReport,
    // which says which of its bytes are the report's own line ends and form feeds.
    virtual bool convertsToUtf8() const { return false; }
    // bytes, of which those at ownControls (ascending offsets) are the report's own CR, LF and
    // form feeds; every other byte belongs to a text. Throws ReportOutputError.
    virtual void writeReport(std::string_view bytes, std::span<const std::uint32_t> ownControls) {
        static_cast<void>(ownControls);
        write(bytes);
    }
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
    void endLine();   // 0x0D 0x0A
    void formFeed();  // 0x0C
    bool lineOpen() const { return lineOpen_; }
    void close();  // flushes and closes; throws ReportOutputError
    // Drops what is pending and releases the destination without reporting failures (a run
    // that failed on its output).
    void discard() noexcept;
    bool isOpen() const { return sink_ != nullptr; }

    // Pieces put at a cursor in the pending chunk (the way of the lines written hundreds of
    // thousands of times): at most kPiecesRoom bytes from piecesStart to piecesEnd, nothing
    // else written in between. Without a destination what is put is dropped.
    static constexpr std::size_t kPiecesRoom = 256;
    PieceCursor piecesStart() {
        if (pending_.size() - used_ < kPiecesRoom + PieceCursor::kSlack) flush();
        if (pending_.size() < kChunkSize) pending_.resize(kChunkSize);
        return PieceCursor(pending_.data() + used_);
    }
    void piecesEnd(PieceCursor cursor) {
        if (!sink_) return;
        const auto end = static_cast<std::size_t>(cursor.at() - pending_.data());
        if (end > used_) lineOpen_ = true;
        used_ = end;
    }
    // piecesEnd of pieces that end the line: 0x0D 0x0A put after them.
    void piecesEndLine(PieceCursor cursor) {
        putLineEnd(cursor);
        piecesEnd(cursor);
        lineOpen_ = false;
    }
    // The report's own line end, 0x0D 0x0A, put among pieces (a report line of two lines).
    void putLineEnd(PieceCursor& cursor) {
        if (marksControls_) markOwnControls(cursor, 2);
        cursor.put(std::string_view("\r\n"));
    }

  private:
    // Bytes are handed to the sink in chunks of this size, so a report of thousands of lines
    // costs a handful of system calls.
    static constexpr std::size_t kChunkSize = 64 * 1024;
    void opened();  // the sink just set up
    void appendLong(const char* bytes, std::size_t size);
    void flush();
    // Notes the count bytes about to be put at the cursor as the report's own controls.
    void markOwnControls(PieceCursor cursor, std::uint32_t count) {
        const auto at = static_cast<std::uint32_t>(cursor.at() - pending_.data());
        for (std::uint32_t offset = 0; offset < count; ++offset)
            ownControls_.push_back(at + offset);
    }
    std::unique_ptr<ReportSink> sink_;
    std::string pending_;  // its whole size is the buffer; used_ bytes are pending
    std::size_t used_ = 0;
    bool lineOpen_ = false;
    // For a sink that converts to UTF-8: the offsets in pending_ of the report's own line ends
    // and form feeds, so that a control byte of a stored text is told from them.
    bool marksControls_ = false;
    std::vector<std::uint32_t> ownControls_;
};

inline void ReportFile::write(std::string_view text) {
    if (!sink_) return;
    if (text.size() > kPiecesRoom) {
        appendLong(text.data(), text.size());
        lineOpen_ = true;
        return;
    }
    PieceCursor cursor = piecesStart();
    cursor.put(text);
    piecesEnd(cursor);
}

inline void ReportFile::write(char character) {
    if (!sink_) return;
    PieceCursor cursor = piecesStart();
    cursor.put(character);
    piecesEnd(cursor);
}

inline void ReportFile::endLine() {
    if (!sink_) return;
    PieceCursor cursor = piecesStart();
    putLineEnd(cursor);
    piecesEnd(cursor);
    lineOpen_ = false;
}

// The pages of one print run on an open ReportFile: the header of each page, the line count
// and the page breaks, and the closing form feed. No screen.
class ReportPages {
  public:
    explicit ReportPages(ReportFile& out) : reportFile_(out) {}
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

    ReportFile& out() { return reportFile_; }
    std::int16_t pageNumber() const { return PageNumber; }
    std::int16_t lineCount() const { return LineCount; }

  private:
    ReportFile& reportFile_;
    std::int16_t PageNumber = 0;
    std::int16_t LineCount = 0;
    CountedString<10> HeaderDate;
};

}  // namespace bsk
