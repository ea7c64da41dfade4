/*
 * Checks that reading an album from JSON keeps a missing set list apart from an empty one, which
 * still counts as present.
 */
#include "server/records/collectibles/AlbumData.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"

namespace Tovu::Collectibles {
namespace {

TEST(AlbumDataTest, AMissingSetListIsNoAlbum) {
    EXPECT_FALSE(Engine::FromJsonText<AlbumData>("{}").sets.has_value());
    EXPECT_TRUE(Engine::FromJsonText<AlbumData>(R"({"sets": []})").sets.has_value());
}

}  // namespace
}  // namespace Tovu::Collectibles
