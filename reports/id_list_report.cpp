// The IDs listing: per player the ID, names, team and games on one line and the comment on
// the next. No totals.

#include <cstdint>

#include "reports/report_bodies.h"

namespace bsk {

namespace {

class IdListReport final : public ReportBody {
  public:
    std::string_view titlePrefix() const override { return "IDs Listing for: "; }
    std::string_view columnLine() const override {
        return "   ID Last Name/Comments   First Name           Team                 Games";
    }
    std::string_view stepName() const override { return "BsktREP4"; }

    int writePlayer(ReportFile& out, std::int16_t id, const PlayerRecord& player) override {
        out.writeNumber(id, 5);
        out.write(' ');
        out.writeInWidth(player.text(TextField::LastName), 20);
        out.write(' ');
        out.write(player.text(TextField::FirstName));
        out.write(' ');
        out.write(player.text(TextField::Team));
        out.write(' ');
        out.writeNumber(player.number(NumberField::Games), 5);
        out.endLine();
        out.write("      ");
        out.writeInWidth(player.text(TextField::Comments), 74);
        out.endLine();
        return 2;
    }

    void writeClosing(ReportFile&) override {}
};

}  // namespace

std::unique_ptr<ReportBody> makeIdListReport() {
    return std::make_unique<IdListReport>();
}

}  // namespace bsk
