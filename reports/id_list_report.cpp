// The IDs listing: per player the ID, names, team and games on one line and the comment on
// the next. No totals.

#include <cstdint>

#include "reports/statistics_reports.h"

namespace bsk {

namespace {

class IdListReport final : public ReportBody {
  public:
    explicit IdListReport(Bsktcomm& comm) : comm_(comm) {}

    std::string_view titlePrefix() const override { return "IDs Listing for: "; }
    std::string_view columnLine() const override {
        return "   ID Last Name/Comments   First Name           Team                 Games";
    }
    std::string_view stepName() const override { return "BsktREP4"; }

    int writePlayer(ReportFile& out, std::int16_t id) override {
        const RecordBuffer& record = comm_.buffer();
        out.writeNumber(id, 5);
        out.write(' ');
        out.writeInWidth(recordText(record, TextField::LastName), 20);
        out.write(' ');
        out.write(recordText(record, TextField::FirstName));
        out.write(' ');
        out.write(recordText(record, TextField::Team));
        out.write(' ');
        out.writeNumber(recordNumber(record, NumberField::Games), 5);
        out.endLine();
        out.write("      ");
        out.writeInWidth(recordText(record, TextField::Comments), 74);
        out.endLine();
        return 2;
    }

    void writeClosing(ReportFile&) override {}

  private:
    Bsktcomm& comm_;
};

}  // namespace

void StatisticsReports::IDLISTREPORT() {
    IdListReport body(comm_);
    run(body);
}

}  // namespace bsk
