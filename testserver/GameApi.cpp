/*
 * Gathers the endpoints of each area into one route table and keeps a player's next attack and
 * loot targets usable.
 */
#include "testserver/GameApi.h"

namespace Tovu::TestServer {

const GameRoutes& GameRoutes::All() {
    // Built on the first call and shared by later ones; C++ runs this initialisation once even
    // with several threads.
    static const GameRoutes routes = [] {
        GameRoutes r;
        AddLoginEndpoints(r);
        AddSlotEndpoints(r);
        AddCovelEndpoints(r);
        AddStoreEndpoints(r);
        AddCollectiblesEndpoints(r);
        AddSocialEndpoints(r);
        AddUserEndpoints(r);
        return r;
    }();
    return routes;
}

void EnsureTargets(World& world, Player& player) {
    const Player* attack = world.FindPlayer(player.nextAttackUid);
    if (attack == nullptr || attack->uid == player.uid) {
        player.nextAttackUid = world.PickAttackTarget(player);
    }
    const Player* loot = world.FindPlayer(player.nextLootUid);
    // A bot is kept as it is, but another player must still be lootable.
    if (loot == nullptr || loot->uid == player.uid || (!loot->bot && !world.CanBeLooted(*loot))) {
        player.nextLootUid = world.PickLootTarget(player);
    }
}

}  // namespace Tovu::TestServer
