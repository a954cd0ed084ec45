/*
 * Turns the typed team field into the selection that teamSelected compares, padded to 20 cells
 * because that comparison is exact.
 */
#include "core/data/team_selection.h"

#include "base/text_format.h"

namespace bsk {

std::string teamSelectionFromField(std::string_view field) {
    std::string cells(field.substr(0, kTeamFieldCells));
    cells.resize(kTeamFieldCells, ' ');
    const std::string_view typed = withoutTrailingBlanks(cells);
    if (typed.empty() || typed == kAllTeams) {
        return std::string(kAllTeams);
    }
    return cells;
}

}  // namespace bsk
