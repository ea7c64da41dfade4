#pragma once

#include "testserver/ApiError.h"
#include "testserver/BodyReader.h"
#include "testserver/SocialDirectory.h"
#include "testserver/World.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace Tovu::TestServer {

// One game request inside its transaction: who sent it (from the verified ID token) and its body.
struct GameRequest {
    World& world;
    const SocialDirectory& social;
    std::string uid;
    std::string provider;  // the ID token's sign-in provider
    nlohmann::json body;

    BodyReader Reader() const { return BodyReader(body); }
    // The caller's player; a 400 (4107) when the account has not logged in yet.
    Player& Me() const {
        Player* player = world.MutablePlayer(uid);
        if (player == nullptr) {
            throw ApiError::BadRequest(ErrorCode::UnknownId, "no player for this account; log in first");
        }
        return *player;
    }
};

using GameHandler = std::function<nlohmann::json(GameRequest&)>;

struct GameRoute {
    GameHandler handler;
    bool needsPlayer = true;  // the login endpoints create the player
};

// The 26 game endpoints by path (case-sensitive). Each feature file adds its own.
class GameRoutes {
public:
    static const GameRoutes& All();

    void Add(const std::string& path, GameHandler handler, bool needsPlayer = true) {
        routes_[path] = GameRoute{std::move(handler), needsPlayer};
    }
    const GameRoute* Find(const std::string& path) const {
        auto it = routes_.find(path);
        return it == routes_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, GameRoute>& Map() const { return routes_; }

private:
    std::map<std::string, GameRoute> routes_;
};

void AddLoginEndpoints(GameRoutes& routes);
void AddSlotEndpoints(GameRoutes& routes);
void AddCovelEndpoints(GameRoutes& routes);
void AddStoreEndpoints(GameRoutes& routes);
void AddCollectiblesEndpoints(GameRoutes& routes);
void AddSocialEndpoints(GameRoutes& routes);
void AddUserEndpoints(GameRoutes& routes);

// Shared by several endpoints: makes sure the next attack and loot targets exist.
void EnsureTargets(World& world, Player& player);

}  // namespace Tovu::TestServer
