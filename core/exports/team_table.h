#pragma once
// The teams on file as the teams command gives them: an aligned text table (a blank team as
// "(no team)"), CSV (team,players; CR LF; the export's formula guard) or JSON (an array of
// objects with those keys). Texts are UTF-8 without trailing blanks, control bytes as glyphs.

#include <string>
#include <vector>

#include "core/data/team_list.h"
#include "core/exports/player_export.h"

namespace bsk {

// format: Csv or Json; anything else is the text table.
std::string teamTable(const std::vector<TeamCount>& teams, ExportFormat format);
std::string teamTextTable(const std::vector<TeamCount>& teams);

}  // namespace bsk
