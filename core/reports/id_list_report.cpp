// The IDs listing: per player the ID, names, team and games on one line and the comment on
// the next. No totals.

#include <cstdint>

#include "core/reports/report_bodies.h"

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
        PieceCursor line = out.piecesStart();
        line.putCount<5>(id);
        line.put(' ');
        line.putInWidth(player.text(TextField::LastName), 20);
        line.put(' ');
        line.put(player.text(TextField::FirstName));
        line.put(' ');
        line.put(player.text(TextField::Team));
        line.put(' ');
        line.putCount<5>(player.number(NumberField::Games));
        out.putLineEnd(line);
        line.put("      ");
        line.putInWidth(player.text(TextField::Comments), 74);
        out.piecesEndLine(line);
        return 2;
    }

    void writeClosing(ReportFile&) override {}
};

}  // namespace

std::unique_ptr<ReportBody> makeIdListReport() {
    return std::make_unique<IdListReport>();
}

}  // namespace bsk
