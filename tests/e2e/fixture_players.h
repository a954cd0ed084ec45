#pragma once
// Players that several end-to-end tests store, as the player screens store them; each test
// adds its own comment and players.

#include <string_view>

#include "support/data_file_builder.h"

namespace bsk::e2e {

// JOHNSON Mike of the Hawks: ten games with a count of every kind.
test::PlayerData hawksJohnson(std::string_view comments);
// BROWN L\x82a of the Hawks (the code page 437 byte 0x82 is e acute): no games, 1 of 2 free
// throws.
test::PlayerData hawksBrown(std::string_view comments);

}  // namespace bsk::e2e
