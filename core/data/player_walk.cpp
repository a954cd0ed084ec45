#include "core/data/player_walk.h"

namespace bsk {

void forEachPlayer(DataFile& file, std::string_view teamSelection, std::string_view step,
                   const std::function<void(std::int16_t, RecordBuffer&)>& visit) {
    RecordBuffer record;
    forEachPlayerInto(file, teamSelection, step, record,
                      [&](std::int16_t RecordNumber) { visit(RecordNumber, record); });
}

}  // namespace bsk
