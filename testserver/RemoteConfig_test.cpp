// The remote-configuration document is built once and kept until what it is made of changes.
#include "testserver/RemoteConfig.h"

#include <gtest/gtest.h>

namespace Tovu::TestServer {
namespace {

TEST(RemoteConfig, TheKeptTextIsTheDocumentAndIsBuiltAgainOnlyWhenItsMakingsChange) {
    Clock clock = Clock::Manual(1714557600000);
    World world(WorldConfig::Load("", R"({"remoteConfig": {"shop_url": "{BASE_URL}/shop"}})"), clock, 7);
    world.SetBaseUrl("http://127.0.0.1:1000");
    RemoteConfig config;
    std::string first = config.Text(world);
    EXPECT_EQ(first, RemoteConfig::Document(world).dump());  // byte for byte what a fresh build gives
    EXPECT_NE(first.find("http://127.0.0.1:1000/shop"), std::string::npos);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(config.Text(world), first);
    }
    EXPECT_EQ(config.Builds(), 1);
    // Requests that change the world's players leave the document alone.
    world.Begin();
    world.CreatePlayer("someone");
    world.Commit();
    EXPECT_EQ(config.Text(world), first);
    EXPECT_EQ(config.Builds(), 1);
    // A new address is part of the document: it is built again.
    world.SetBaseUrl("http://127.0.0.1:2000");
    std::string second = config.Text(world);
    EXPECT_EQ(config.Builds(), 2);
    EXPECT_EQ(second, RemoteConfig::Document(world).dump());
    EXPECT_NE(second.find("http://127.0.0.1:2000/shop"), std::string::npos);
}

}  // namespace
}  // namespace Tovu::TestServer
