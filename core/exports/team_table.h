#pragma once
// The teams on file as the teams command gives them: an aligned text table (a blank team as
// "(no team)"), CSV (team,players; CR LF; the export's formula guard) or JSON (an array of
// objects with those keys). Texts are UTF-8 without trailing blanks, control bytes as glyphs.

#include <string>
#include <vector>

#include "core/data/team_list.h"

namespace bsk {

enum class TeamTableFormat { Text, Csv, Json };

std::string teamTable(const std::vector<TeamCount>& teams, TeamTableFormat format);

}  // namespace bsk
