#pragma once
// The texts of a box-score row checked against the player of its ID: a last_name, first_name
// or team given must be the player's (case and trailing blanks ignored), so that a row meant
// for another player is not added to this one.

#include <optional>
#include <string>
#include <vector>

#include "core/data/player_record.h"
#include "core/imports/csv_header.h"

namespace bsk {

// The reason the row's texts are not those of the player stored in record (whose ID is id),
// e.g. "ID 3 is O'Brien, not Müller"; nothing when they agree.
std::optional<std::string> playerMismatch(int id, const RecordBuffer& record,
                                          const ImportHeader& header,
                                          const std::vector<std::string>& fields,
                                          bool transliterate);

}  // namespace bsk
