#include "reports/report_walk.h"

#include <string>

namespace bsk {

namespace {

// Reads the data file in large blocks while a report walks it, and turns that off again on
// every way out.
class SequentialReading {
  public:
    explicit SequentialReading(DataFile& file) : file_(file) { file_.setSequentialReading(true); }
    ~SequentialReading() { file_.setSequentialReading(false); }
    SequentialReading(const SequentialReading&) = delete;
    SequentialReading& operator=(const SequentialReading&) = delete;

  private:
    DataFile& file_;
};

}  // namespace

void REPORTWALK(Bsktcomm& comm, ReportPrinter& printer, const ReportOptionsCall& reportOptions,
                ReportBody& body) {
    reportOptions();

    std::string title(body.titlePrefix());
    title += printer.TeamSelection.view();
    printer.TitleLine = title;
    printer.GapLine = " ";
    printer.ColumnLine = body.columnLine();

    DataFile& file = comm.file();
    const SequentialReading sequential(file);
    try {
        printer.STARTPRINT();
        std::int16_t RecordNumber = kFirstPlayerRecord;
        file.setStatus(file_status::Ok);
        for (;;) {
            file.seek(RecordNumber);
            file.read();
            if (file.status() != file_status::Ok)
                comm.SHOWFILEERROR(file.status(), body.stepName());
            const bool endOfFile = file.endOfFile();
            if (!endOfFile && printer.selects(recordText(file.buffer(), TextField::Team))) {
                printer.countLines(body.writePlayer(printer.out(), RecordNumber));
            }
            // RecordNumber is 16-bit: past record 32767 it would wrap to a negative number and
            // the walk would never end on a file that holds more records.
            if (endOfFile || RecordNumber == kLastPossibleRecord) break;
            ++RecordNumber;
        }
        body.writeClosing(printer.out());
        printer.ENDPRINT();
    } catch (...) {
        printer.abandon();
        throw;
    }
}

}  // namespace bsk
