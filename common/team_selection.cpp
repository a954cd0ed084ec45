/*
 * Turns typed team cells into a blank-padded selection of fixed width, or into kAllTeams when the
 * field is blank.
 */
#include "common/team_selection.h"

namespace bsk {

std::string teamSelectionFromField(std::string_view field) {
    std::string cells(field.substr(0, kTeamFieldCells));
    cells.resize(kTeamFieldCells, ' ');
    const std::size_t end = cells.find_last_not_of(' ');
    if (end == std::string::npos || cells.substr(0, end + 1) == kAllTeams) {
        return std::string(kAllTeams);
    }
    return cells;
}

}  // namespace bsk
