#pragma once
// The ID entry screen: asks for the ID of an existing player (2 to NextRecord - 1).

#include <string>
#include <string_view>

#include "common/bsktcomm.h"
#include "screen/counted_string.h"
#include "screen/screen_table.h"

namespace bsk {

class IdEntryScreen {
public:
    explicit IdEntryScreen(Bsktcomm& comm);

    // The valid ID exactly as typed (the five cells of the field), or "ESC".
    CountedString<5> run(std::string_view verb);

    const ScreenTable& table() const { return table_; }

private:
    Bsktcomm& comm_;
    ScreenTable table_;
};

}  // namespace bsk
