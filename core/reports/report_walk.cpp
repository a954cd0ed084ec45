/*
 * Prepares the header texts of a report and drives its body over the selected players, then its
 * closing lines. The header texts must be set before the first page begins, since PAGEHEADER
 * prints them.
 */
#include "core/reports/report_walk.h"

#include <string>

#include "core/data/player_walk.h"

namespace bsk {

void setHeaderLines(ReportPages& pages, const ReportBody& body, std::string_view teamSelection) {
    std::string title(body.titlePrefix());
    title += teamSelection;
    pages.TitleLine = title;
    pages.GapLine = " ";
    pages.ColumnLine = body.columnLine();
}

void walkPlayers(DataFile& file, std::string_view teamSelection, ReportPages& pages,
                 ReportBody& body) {
    forEachPlayer(file, teamSelection, body.stepName(),
                  [&](std::int16_t RecordNumber, RecordBuffer& record) {
                      const PlayerRecord player(record);
                      // The player is written first and counted afterwards, so a page break falls
                      // between players.
                      pages.countLines(body.writePlayer(pages.out(), RecordNumber, player));
                  });
    body.writeClosing(pages.out());
}

}  // namespace bsk
