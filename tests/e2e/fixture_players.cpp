/*
 * Builds two Hawks players from storedPlayer with the caller's comment, sets some of their counts
 * and returns them by value, so a test can change its own copy.
 */
#include "fixture_players.h"

namespace bsk::e2e {

test::PlayerData hawksJohnson(std::string_view comments) {
    test::PlayerData johnson = test::storedPlayer("JOHNSON", "Mike", "Hawks", comments);
    johnson.games = 10;
    johnson.ftAttempts = 20;
    johnson.ftMade = 15;
    johnson.fgAttempts = 50;
    johnson.fgMade = 25;
    johnson.threeAttempts = 10;
    johnson.threeMade = 4;
    johnson.offRebounds = 12;
    johnson.assists = 30;
    johnson.blocks = 5;
    johnson.steals = 8;
    johnson.defRebounds = 40;
    johnson.fouls = 22;
    johnson.turnovers = 17;
    return johnson;
}

test::PlayerData hawksBrown(std::string_view comments) {
    // The literal is split after the escape because a is a hex digit too: unsplit, \x82a would be
    // read as one number.
    test::PlayerData brown = test::storedPlayer("BROWN",
                                                "L\x82"
                                                "a",
                                                "Hawks", comments);
    brown.ftAttempts = 2;
    brown.ftMade = 1;
    return brown;
}

}  // namespace bsk::e2e
