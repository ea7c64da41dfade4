/*
 * Checks the shape and uniqueness of generated nonces, and the hash against a published SHA-256
 * test value.
 */
#include "platform/auth/Nonce.h"

#include <gtest/gtest.h>

#include <set>

namespace Tovu::Platform {
namespace {

TEST(NonceTest, RawNoncesAre44Base64CharactersAndNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string n = Nonce::Generate();
        ASSERT_EQ(n.size(), 44u);
        EXPECT_EQ(n.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        // insert reports false for a value already in the set, so a repeat among the 50 fails
        // here.
        EXPECT_TRUE(seen.insert(n).second);
    }
}

TEST(NonceTest, TheHashIsTheSha256HexOfTheRawNonce) {
    EXPECT_EQ(Nonce::Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace Tovu::Platform
