#pragma once
// The forms of game show: the box score as an 80-column text (code page 437, as a report), as
// a table for CSV and JSON, and a live game's play-by-play.

#include <string>
#include <vector>

#include "commandline/game_tables.h"
#include "core/gamelog/game_views.h"

namespace bsk {

// The text's lines in code page 437 (a character of the log without a code page 437 form as
// '?'), each at most 80 columns: the game, the score, one line per player in ID order, the
// totals and the team's FG%, 3P% and FT%.
std::vector<std::string> boxScoreText(const BoxScore& box);

// The play-by-play lines in code page 437 (core/gamelog/play_by_play.h), the players named as
// in the box score; "no plays" for a game without events.
std::vector<std::string> playByPlayText(const std::vector<GameEvent>& events, const BoxScore& box);

// One row per player in ID order, then the totals row (no ID, name "Totals").
Table boxScoreTable(const BoxScore& box);
// The game's fields as a JSON object.
nlohmann::ordered_json gameJson(const GameSummary& game);

// "Last, First" (code page 437), or "(not on file)".
std::string nameText(const PlayerName& name);
// UTF-8 text as code page 437, a character without a form there as '?'.
std::string cp437Shown(std::string_view text);

}  // namespace bsk
