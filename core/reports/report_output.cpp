/*
 * Buffers report bytes in a 64 KB chunk in front of a sink and builds the printed pages on top of
 * that. A run opens a destination, writes into the chunk, and closes, which hands over what is
 * still pending; writes without a sink are dropped. For a sink that converts to UTF-8, each chunk
 * travels with the offsets of the report's own line ends and form feeds. The page part shares one
 * line count between header and body to decide on page breaks.
 */
#include "core/reports/report_output.h"

#include <algorithm>

#include "base/clock.h"
#include "core/data/team_selection.h"
#include "core/reports/report_destination.h"
#include "core/reports/report_walk.h"

namespace bsk {

namespace {

// Must match what PAGEHEADER writes: the date and title line, the credit, an empty line, then
// TitleLine, GapLine and ColumnLine.
constexpr std::int16_t kHeaderLines = 6;
constexpr std::int16_t kPageLimit = 55;

constexpr std::string_view kTitle = "               C O U R T T A L L Y : Basketball            ";
constexpr std::string_view kPageText = "Page ";
constexpr std::string_view kCreditIndent = "          ";
constexpr std::string_view kCredit = "Season statistics for basketball players ";
static_assert(kTitle.size() == 59);
static_assert(kCredit.size() == 41);

}  // namespace

// ReportFile -------------------------------------------------------------------------------

void ReportFile::open(std::string_view destination, const DataFile& dataFile) {
    discard();
    sink_ = openReportDestination(destination, dataFile);
    opened();
}

void ReportFile::open(std::unique_ptr<ReportSink> sink) {
    discard();
    sink_ = std::move(sink);
    opened();
}

// The buffer gets its full size here because appendLong copies into the room left in it; with an
// empty buffer its loop would never advance.
void ReportFile::opened() {
    pending_.resize(kChunkSize);
    marksControls_ = sink_->convertsToUtf8();
}

// With 100 bytes free, a text of 300 fills them, flushes, and leaves 200 pending. Flushing as soon
// as the chunk is full guarantees room for the next round.
void ReportFile::appendLong(const char* bytes, std::size_t size) {
    while (size > 0) {
        const std::size_t piece = std::min(size, pending_.size() - used_);
        std::copy_n(bytes, piece, pending_.data() + used_);
        used_ += piece;
        bytes += piece;
        size -= piece;
        if (used_ == pending_.size()) flush();
    }
}

void ReportFile::formFeed() {
    if (!sink_) return;
    PieceCursor cursor = piecesStart();
    if (marksControls_) markOwnControls(cursor, 1);
    cursor.put('\x0C');
    piecesEnd(cursor);
    // piecesEnd has just marked a line as open, but a form feed leaves none to end.
    lineOpen_ = false;
}

void ReportFile::flush() {
    if (!sink_ || used_ == 0) return;
    const std::string_view bytes(pending_.data(), used_);
    // Reset before the sink is called, so bytes of a write that throws are not handed over again
    // by a later flush.
    used_ = 0;
    if (marksControls_) {
        sink_->writeReport(bytes, ownControls_);
        ownControls_.clear();
    } else {
        sink_->write(bytes);
    }
}

// The sink is released on success and on failure alike; a failure is passed on after the cleanup.
void ReportFile::close() {
    if (!sink_) return;
    try {
        flush();
        sink_->close();
    } catch (...) {
        discard();
        throw;
    }
    sink_.reset();
    lineOpen_ = false;
}

void ReportFile::discard() noexcept {
    used_ = 0;
    sink_.reset();  // the sink releases what it holds without reporting
    lineOpen_ = false;
    marksControls_ = false;
    ownControls_.clear();
}

// ReportPages -----------------------------------------------------------------------------

void ReportPages::begin(std::string_view headerDate) {
    // Zero tells PAGEHEADER that this is the first page, which gets no form feed before it.
    PageNumber = 0;
    HeaderDate = headerDate;
    PAGEHEADER();
}

void ReportPages::PAGEHEADER() {
    if (PageNumber > 0) {
        if (reportFile_.lineOpen()) reportFile_.endLine();
        reportFile_.formFeed();
    }
    LineCount = kHeaderLines;
    ++PageNumber;
    reportFile_.write(HeaderDate.view());
    reportFile_.write(kTitle);
    reportFile_.write(kPageText);
    PieceCursor pageNumber = reportFile_.piecesStart();
    pageNumber.putCount<2>(PageNumber);
    reportFile_.piecesEndLine(pageNumber);
    reportFile_.write(kCreditIndent);
    reportFile_.write(kCredit);
    reportFile_.endLine();
    reportFile_.endLine();
    reportFile_.write(TitleLine.view());
    reportFile_.endLine();
    reportFile_.write(GapLine.view());
    reportFile_.endLine();
    reportFile_.write(ColumnLine.view());
    reportFile_.endLine();
}

// Called after the lines are written, so a player is not split between pages. A count of 55 stays
// on the page; 54 plus 2 gives 56 and starts a new one, where the count is 6 again.
void ReportPages::countLines(int lines) {
    LineCount = static_cast<std::int16_t>(LineCount + lines);
    if (LineCount > kPageLimit) PAGEHEADER();
}

void ReportPages::finish() {
    if (reportFile_.lineOpen()) reportFile_.endLine();
    reportFile_.formFeed();
    reportFile_.close();
}

}  // namespace bsk
