// The server's replies read from their samples and from edge cases through the operations' readers, and
// request records written back.
#include "server/messages/ApiParser.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/Iso8601.h"
#include "server/messages/ApiOperationRecords.h"
#include "server/messages/ErrorResponse.h"
#include "server/messages/FacebookLoginRequestData.h"
#include "server/messages/MessagesTestSupport.h"
#include "server/records/collectibles/CardRewardItem.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/TokenRewardItem.h"
#include "server/records/covel/AttackActionResponse.h"
#include "server/records/covel/AttackStoryData.h"
#include "server/records/covel/LootActionResponse.h"
#include "server/records/covel/LootStoryData.h"

namespace Tovu::Services::API {
namespace {

using Engine::JsonValue;
using Testing::ReadTestData;
using Testing::RecordsTest;

// Dates are written back in their shortest ISO 8601 form; compare them as instants.
JsonValue Normalised(const JsonValue& j) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        // The search for a 'T' keeps a date without a time as it is; a string with a 'T' that does
        // not parse as a date falls through unchanged too.
        if (text.find('T') != std::string::npos) {
            if (const auto date = Engine::Iso8601::Parse(text)) {
                return Engine::Iso8601::Format(*date);
            }
        }
        return j;
    }
    if (j.is_array()) {
        // Containers are rebuilt rather than edited, because the argument is const and a date can
        // stand at any depth.
        JsonValue out = JsonValue::array();
        for (const auto& item : j) {
            out.push_back(Normalised(item));
        }
        return out;
    }
    if (j.is_object()) {
        JsonValue out = JsonValue::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            out[it.key()] = Normalised(it.value());
        }
        return out;
    }
    return j;
}

// Every member of `sample` reappears in `written` with the same value: nothing the sample holds was lost,
// misnamed or read into the wrong type. Members the record writes beyond the sample (defaults) are allowed.
void ExpectContains(const JsonValue& written, const JsonValue& sample, const std::string& path) {
    // The walk follows the sample, not the written value, so a member found only in `written` is
    // never looked at.
    if (sample.is_object()) {
        ASSERT_TRUE(written.is_object()) << path;
        for (auto it = sample.begin(); it != sample.end(); ++it) {
            const auto found = written.find(it.key());
            // A fatal assertion returns from this call only: the end iterator is not dereferenced
            // below, while the levels above go on with their remaining members.
            ASSERT_NE(found, written.end()) << "the member " << path << "." << it.key() << " was not read";
            ExpectContains(*found, it.value(), path + "." + it.key());
        }
    } else if (sample.is_array()) {
        ASSERT_TRUE(written.is_array()) << path;
        // Lengths must be equal before indexing. An element dropped while reading, such as a null
        // or a claim without a reward, therefore fails here instead of shifting the comparison.
        ASSERT_EQ(written.size(), sample.size()) << path;
        for (std::size_t i = 0; i < sample.size(); ++i) {
            ExpectContains(written[i], sample[i], path + "[" + std::to_string(i) + "]");
        }
    } else if (sample.is_number() && written.is_number()) {
        // Both sides are compared as doubles, within four units in the last place, so a whole
        // number and its floating form count as equal.
        EXPECT_DOUBLE_EQ(written.get<double>(), sample.get<double>()) << path;
    } else {
        EXPECT_EQ(written, sample) << path;
    }
}

// The subclass gives the suite its name; the captured log read through LoggedLines() and capture_
// comes from RecordsTest.
class ApiParserTest : public RecordsTest {};

// A reply type is read from the sample named after it, so adding a type needs a new
// "<replyType>.json" and a higher count at the end of the test.
TEST_F(ApiParserTest, EveryOperationsReplyReadsItsSampleWithoutLosingAMember) {
    std::set<std::string> seen;
    // The lambda is generic because each operation's ParseReply may return a different record
    // type. A return inside it moves on to the next operation.
    ForEachApiOperation([&](const auto& op) {
        const std::string replyType(op.info.replyType);
        // insert reports false in `second` for a name already in the set.
        if (!seen.insert(replyType).second) {
            return;  // the login and player-refresh replies serve several operations
        }
        SCOPED_TRACE(replyType);
        const std::string text = ReadTestData(replyType + ".json");
        const auto reply = op.ParseReply(text);
        const JsonValue written = Engine::ParseJsonText(ApiParser::ToJson(reply));
        // Both sides are normalised, since the sample may spell a date with milliseconds that the
        // writer leaves out.
        ExpectContains(Normalised(written), Normalised(Engine::ParseJsonText(text)), replyType);
        // Writing what was read and reading it again changes nothing.
        const auto again = op.ParseReply(ApiParser::ToJson(reply));
        // Comparing whole texts also covers the defaults written beyond the sample, which the
        // containment check lets pass.
        EXPECT_EQ(ApiParser::ToJson(again), ApiParser::ToJson(reply));
    });
    // Without the count, an operation list that lost entries, or visited none, would still pass.
    EXPECT_EQ(seen.size(), 23u);
    // A reward of an unknown type or a claim without a reward logs a warning, so an empty log
    // shows that no sample lost one.
    EXPECT_TRUE(LoggedLines().empty()) << capture_.CrashText();
}

TEST_F(ApiParserTest, ErrorBodyReadsItsCode) {
    const auto error = ApiParser::Parse<Response::ErrorResponse>(ReadTestData("ErrorResponse.json"));
    EXPECT_EQ(error.errorCode, 4002);
    // An absent code reads as 0, which makes it indistinguishable from a code of 0 that was sent.
    EXPECT_EQ(ApiParser::Parse<Response::ErrorResponse>("{}").errorCode, 0);
}

TEST_F(ApiParserTest, LoginSampleFillsItsBlocksWithTheirConcreteClasses) {
    const auto login = Operations::LoginGuestUser.ParseReply(ReadTestData("LoginResponse.json"));
    // Blocks are optional, so each is asserted before it is dereferenced; a failed ASSERT ends the
    // test there.
    ASSERT_TRUE(login.userData);
    const auto& user = *login.userData;
    EXPECT_EQ(user.uid, "u-7f3a");
    ASSERT_TRUE(user.currencies && user.currencies->gold && user.currencies->spin);
    EXPECT_EQ(user.currencies->gold->balance, 125400);
    EXPECT_EQ(user.currencies->spin->maxBalance, 50);
    // This member is held as a date, so the expected text is parsed and the two are compared as
    // instants.
    EXPECT_EQ(user.currencies->spin->nextFillTime, Engine::Iso8601::Parse("2026-01-01T12:15:00Z"));
    // The pet meters arrive as "attackPet", "lootPet" and "defensePet".
    ASSERT_TRUE(user.attackerData && user.looterData && user.defenderData);
    EXPECT_EQ(user.attackerData->currentProgress, 3);
    // Unlike nextFillTime, this member keeps the text as received, milliseconds included.
    EXPECT_EQ(user.looterData->superEndDate, "2026-01-01T12:10:00.000Z");
    EXPECT_EQ(user.defenderData->maxProgress, 4);
    // The value is far above 2147483647, so the member has to be wider than 32 bits.
    EXPECT_EQ(user.createDate, 1767225600000);

    ASSERT_TRUE(login.claimableRewards);
    ASSERT_EQ((*login.claimableRewards)[0].rewards.size(), 2u);
    const auto pack =
        std::dynamic_pointer_cast<Collectibles::PackRewardItem>((*login.claimableRewards)[0].rewards[0]);
    // The cast gives null when the element was built as another class, for example as a plain
    // RewardItem.
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->packType, "medium");
    // typeid of the dereferenced pointer gives the exact class. A cast to RewardItem would also
    // succeed for a PackRewardItem and prove nothing.
    EXPECT_EQ(typeid(*(*login.claimableRewards)[0].rewards[1]), typeid(Rewards::RewardItem));

    ASSERT_TRUE(login.covelStoryData);
    const auto& stories = (*login.covelStoryData)[0].stories;
    // The size is asserted first because the three elements are indexed below, one for each class
    // expected.
    ASSERT_EQ(stories.size(), 3u);
    const auto attack = std::dynamic_pointer_cast<Covel::AttackStoryData>(stories[0]);
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->actionInfo.isBlocked);
    ASSERT_TRUE(attack->actionInfo.buildingStateBefore);
    EXPECT_EQ(attack->actionInfo.buildingStateBefore->progress, 3);
    const auto loot = std::dynamic_pointer_cast<Covel::LootStoryData>(stories[1]);
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(loot->actionInfo.amount, 1250);
    EXPECT_EQ(typeid(*stories[2]), typeid(Covel::StoryData));
    // A story of the base class has no action, so callers of GetActionInfo must be ready for null.
    EXPECT_EQ(stories[2]->GetActionInfo(), nullptr);

    ASSERT_TRUE(login.packsData);
    // at() throws on a missing key and so fails the test, and unlike operator[] it works on a
    // const map.
    EXPECT_EQ(login.packsData->at("medium").cardsInPack, 5);
    ASSERT_TRUE(login.packagesMap);
    EXPECT_EQ(login.packagesMap->at("gold_l"), "com.tovu.gold.large");
    ASSERT_TRUE(login.specialOffers);
    EXPECT_TRUE((*login.specialOffers)[0].HasLocation(Store::SpecialOfferLocations::OutOfSpins));
    EXPECT_FALSE((*login.specialOffers)[0].HasLocation(Store::SpecialOfferLocations::OutOfCoins));
    ASSERT_TRUE(login.storeData);
    EXPECT_EQ(login.storeData->Sections[0].Banners[0].Type, "bestValue");
    // The price comes back as text, without digit grouping.
    EXPECT_EQ(login.storeData->Sections[1].Items[0].GetDefaultPriceString(), "25000");
    ASSERT_TRUE(login.userGiftsData);
    EXPECT_EQ(login.userGiftsData->GiftsAmount.gold, 2500);
    EXPECT_EQ(login.userGiftsData->received.gold.at("bot2").uid, "bot2");
    ASSERT_TRUE(login.challengesConfigData);
    EXPECT_EQ(login.challengesConfigData->progressValues.at("loot"), 5);
    EXPECT_TRUE(login.isNewUser);
}

TEST_F(ApiParserTest, SpinSampleReadsTheSuperLootAsTheLootAction) {
    const auto spin = Operations::Spin.ParseReply(ReadTestData("SpinResponseData.json"));
    ASSERT_TRUE(spin.spinResult);
    EXPECT_TRUE(spin.spinResult->IsValid());
    const auto loot = std::dynamic_pointer_cast<Covel::LootActionResponse>(spin.actionData);
    ASSERT_NE(loot, nullptr);
    // "superLoot" is read into LootActionResponse and the type text is kept, so code holding the
    // action can still see which type arrived.
    EXPECT_EQ(loot->type, "superLoot");
    EXPECT_EQ(loot->numberOfSpins, 3);
    ASSERT_EQ(loot->wheel.size(), 4u);
    // 0.25 is exact in binary, so reading it into a float loses nothing.
    EXPECT_FLOAT_EQ(loot->wheel[1], 0.25f);
    ASSERT_TRUE(loot->target && loot->target->covel);
    EXPECT_EQ(loot->target->covel->buildingsState.size(), 2u);
    EXPECT_EQ(loot->betMulti, 2);
}

TEST_F(ApiParserTest, AttackChangeSampleReadsTheRevengeList) {
    const auto change = Operations::AttackChange.ParseReply(ReadTestData("AttackChangeResponse.json"));
    const auto attack = std::dynamic_pointer_cast<Covel::AttackActionResponse>(change.actionData);
    ASSERT_NE(attack, nullptr);
    // Guards the [0] below; indexing an empty vector would be undefined behaviour.
    ASSERT_EQ(attack->revengeList.size(), 1u);
    EXPECT_EQ(attack->revengeList[0].Id(), "bot4");
    ASSERT_TRUE(attack->randomTarget);
    EXPECT_EQ(attack->randomTarget->uid, "RANDOM");
}

TEST_F(ApiParserTest, PackUnpackSampleReadsCardsAndLetters) {
    const auto unpack = Operations::PackUnpack.ParseReply(ReadTestData("PackUnpackResponse.json"));
    ASSERT_TRUE(unpack.rewards);
    // The order of the rewards is part of the check: index 0 is cast to a card and index 1 to a
    // token.
    ASSERT_EQ(unpack.rewards->size(), 3u);
    const auto card = std::dynamic_pointer_cast<Collectibles::CardRewardItem>((*unpack.rewards)[0]);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->id, "set2_card4");
    EXPECT_EQ(card->rarity, 3);
    const auto token = std::dynamic_pointer_cast<Collectibles::TokenRewardItem>((*unpack.rewards)[1]);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->tokenId, "O");
    EXPECT_TRUE(token->isNew);
    // Positions count from zero: "O" is at index 1 of "TOVU", and completedIndices[1] is true
    // below.
    EXPECT_EQ(token->tokenIndex, 1);
    ASSERT_TRUE(unpack.tokensData);
    EXPECT_EQ(unpack.tokensData->ToString(), "TOVU");
    EXPECT_EQ(unpack.tokensData->completedIndices, (std::vector<bool>{true, true, false, false}));
}

// A reply of "{}" leaves every block absent; only plain members are written back, at their defaults.
TEST_F(ApiParserTest, AnEmptyReplyLeavesEveryBlockAbsent) {
    // A plain bool or string is written even at its default, while an unset optional or a null
    // pointer is left out. AttackResponse thus shows isBlocked and blockType but none of its
    // optional blocks. A new plain member in a reply changes its text here, at the place of its
    // declaration.
    const std::map<std::string, std::string> expected = {
        {"LoginResponse", R"({"isNewUser":false})"},
        {"LinkWithFacebookResponse", "{}"},
        {"SpinResponseData", "{}"},
        {"BuildResponse", R"({"shouldMoveToNextCovel":false})"},
        {"BuyIAPResponse", "{}"},
        {"AttackChangeResponse", "{}"},
        {"AttackResponse", R"({"isBlocked":false,"blockType":""})"},
        {"LootResponse", "{}"},
        {"RefreshPlayerResponse", "{}"},
        {"CollectGiftsResponse", "{}"},
        {"BuyIGCResponse", "{}"},
        {"PackUnpackResponse", "{}"},
        {"SellCardResponse", "{}"},
        {"CollectDailyGiftsResponse", "{}"},
        {"ReferentCollectResponse", "{}"},
        {"SendGiftsResponse", "{}"},
        {"MapCollectResponse", "{}"},
        {"ClaimRewardsResponse", "{}"},
        {"LinkReferrerResponse", "{}"},
        {"LinkRegistrationTokenResponse", "{}"},
        {"EditUserProfileResponse", "{}"},
        {"UpdateNotificationSettingsResponse", "{}"},
        {"CampaignBonusResponse", "{}"},
    };
    std::set<std::string> checked;
    // Types shared by several operations are not skipped here: each operation's own reader is
    // tried, and the set folds the repeated names.
    ForEachApiOperation([&](const auto& op) {
        const std::string replyType(op.info.replyType);
        SCOPED_TRACE(replyType);
        // Looked up before at(), which would throw for an unlisted type. The assertion leaves the
        // lambda only, and the other operations are still checked.
        ASSERT_EQ(expected.count(replyType), 1u);
        EXPECT_EQ(ApiParser::ToJson(op.ParseReply("{}")), expected.at(replyType));
        // An explicit null is the same as a missing member.
        EXPECT_EQ(ApiParser::ToJson(op.ParseReply("null")), expected.at(replyType));
        checked.insert(replyType);
    });
    // Each name in `checked` was found in the table, so equal sizes mean that no row of the table
    // went unused.
    EXPECT_EQ(checked.size(), expected.size());
}

TEST_F(ApiParserTest, APlayerBlockWithoutItsBlocksKeepsThemAbsent) {
    // Only the path userData, currencies, gold is sent, to show that absence is kept separately at
    // each level.
    const auto refresh = Operations::RefreshPlayer.ParseReply(R"({"userData": {"uid": "u1",
        "currencies": {"gold": {"balance": 7}}}})");
    ASSERT_TRUE(refresh.userData);
    const auto& user = *refresh.userData;
    ASSERT_TRUE(user.currencies);
    ASSERT_TRUE(user.currencies->gold);
    EXPECT_EQ(user.currencies->gold->balance, 7);
    // currencies is present although spin is not, so code that has found currencies must still
    // test each currency.
    EXPECT_FALSE(user.currencies->spin);
    EXPECT_FALSE(user.experience);
    EXPECT_FALSE(user.shield);
    EXPECT_FALSE(user.covel);
    EXPECT_FALSE(user.attackerData);
    EXPECT_FALSE(user.displayName);
    EXPECT_FALSE(user.email);
    EXPECT_FALSE(refresh.tokensData);

    // Present but empty is not absent.
    const auto emptyName = Operations::RefreshPlayer.ParseReply(R"({"userData": {"displayName": ""}})");
    ASSERT_TRUE(emptyName.userData && emptyName.userData->displayName);
    // A caller can therefore tell a name sent as empty from no name at all, which a plain string
    // could not show.
    EXPECT_EQ(*emptyName.userData->displayName, "");
}

TEST_F(ApiParserTest, NullsAreSkippedWhereverTheyStand) {
    // Nulls are placed in a plain member, in arrays, in whole blocks and in a polymorphic pointer,
    // because these are filled in different ways.
    const auto spin = Operations::Spin.ParseReply(R"({
        "spinResult": {"type": null, "reels": ["gold", null, "gold"]},
        "userData": null,
        "claimableRewards": null,
        "claimedRewards": [null, {"reward": {"type": "gold", "quantity": 5, "multiplier": null}, "source": "spin"}],
        "covelReportData": [],
        "actionData": null})");
    ASSERT_TRUE(spin.spinResult);
    EXPECT_EQ(spin.spinResult->type, "");
    // The null element is dropped, not turned into an empty string: three entries in the text
    // become two, and the last "gold" moves from index 2 to 1.
    EXPECT_EQ(spin.spinResult->reels, (std::vector<std::string>{"gold", "gold"}));
    EXPECT_FALSE(spin.spinResult->IsValid());
    EXPECT_FALSE(spin.userData);
    EXPECT_FALSE(spin.claimableRewards);
    ASSERT_TRUE(spin.claimedRewards);
    // One of the two entries remains. The claims that survive Parse have a reward, so the pointer
    // is dereferenced without a test below.
    ASSERT_EQ(spin.claimedRewards->size(), 1u);
    EXPECT_EQ((*spin.claimedRewards)[0].reward->quantity, 5);
    EXPECT_EQ((*spin.claimedRewards)[0].reward->multiplier, 0);
    // An empty array is present, unlike a missing one.
    ASSERT_TRUE(spin.covelReportData);
    EXPECT_TRUE(spin.covelReportData->empty());
    EXPECT_FALSE(spin.covelStoryData);
    // The polymorphic member is a shared_ptr, so its absence is a null pointer and not an unset
    // optional.
    EXPECT_EQ(spin.actionData, nullptr);
}

TEST_F(ApiParserTest, MembersMatchExactlyFirstThenWithoutRegardToCase) {
    const auto refresh = Operations::GetPlayer.ParseReply(R"({
        "USERDATA": {"UID": "upper", "Currencies": {"GOLD": {"Balance": 5}}, "AttackPet": {"currentProgress": 2},
                     "attackerData": {"currentProgress": 9}}})");
    ASSERT_TRUE(refresh.userData);
    // "USERDATA" and "UID" have no exact match in the text, so the search without regard to case
    // finds them.
    EXPECT_EQ(refresh.userData->uid, "upper");
    ASSERT_TRUE(refresh.userData->currencies && refresh.userData->currencies->gold);
    EXPECT_EQ(refresh.userData->currencies->gold->balance, 5);
    // The meter is read from its JSON name (in any case); a member under the field's own name is ignored.
    ASSERT_TRUE(refresh.userData->attackerData);
    // The 2 comes from "AttackPet"; a 9 would mean that "attackerData" had been read instead.
    EXPECT_EQ(refresh.userData->attackerData->currentProgress, 2);

    const auto ignored =
        Operations::GetPlayer.ParseReply(R"({"userData": {"attackerData": {"currentProgress": 9}}})");
    ASSERT_TRUE(ignored.userData);
    // With only "attackerData" in the text the meter stays absent, so the field's own name is not
    // a fallback for its JSON name.
    EXPECT_FALSE(ignored.userData->attackerData);

    const auto both =
        Operations::GetPlayer.ParseReply(R"({"UserData": {"uid": "b"}, "userData": {"uid": "a"}})");
    ASSERT_TRUE(both.userData);
    // The exact "userData" wins although "UserData" stands before it in the text; a search taking
    // the first match of either kind would give "b".
    EXPECT_EQ(both.userData->uid, "a");

    // The explicit JSON names of the store catalogue and the Facebook-link reply.
    const auto link = Operations::LinkWithFacebook.ParseReply(
        R"({"userData": {"uid": "x"}, "leaderboards": {"global": [{"uid": "g"}]}, "claimedRewards": []})");
    ASSERT_TRUE(link.UserData && link.leaderboardsData && link.ClaimedRewards);
    // The fields UserData, leaderboardsData and ClaimedRewards are filled from "userData",
    // "leaderboards" and "claimedRewards".
    EXPECT_EQ(link.UserData->uid, "x");
    EXPECT_EQ(link.leaderboardsData->global[0].uid, "g");
    EXPECT_FALSE(link.FriendsData);
}

TEST_F(ApiParserTest, AMemberOfTheWrongKindFailsTheReplyNamingItsPlace) {
    // Pairs a failing text with the place the exception must name; an empty path stands for the
    // root, or for text that is not JSON.
    struct Case {
        const char* text;
        const char* path;
    };
    // Values are not converted: "3" is no number and 1 is no bool. 3000000000 is a number but
    // exceeds the 32-bit maximum of 2147483647, and "soon" is a string but no date. Array
    // positions in a path count from zero, so the 1 in completedIndices is at [1].
    const Case cases[] = {
        {R"({"userData": {"betMaxStep": "3"}})", "userData.betMaxStep"},
        {R"({"userData": {"betMaxStep": 3000000000}})", "userData.betMaxStep"},
        {R"({"userData": {"currencies": {"spin": {"nextFillTime": "soon"}}}})",
         "userData.currencies.spin.nextFillTime"},
        {R"({"tokensData": {"completedIndices": [true, 1]}})", "tokensData.completedIndices[1]"},
        {R"({"userData": []})", "userData"},
        {"[]", ""},
        {"not json", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Caught by hand because EXPECT_THROW checks the type of the exception but gives no access
        // to its path.
        try {
            Operations::RefreshPlayer.ParseReply(c.text);
            // Reached only when ParseReply returns; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no failure";
        } catch (const Engine::JsonParseError& e) {
            EXPECT_EQ(e.path(), c.path);
        }
    }
    // A polymorphic element that is not an object fails as well.
    EXPECT_THROW(Operations::Spin.ParseReply(R"({"claimedRewards": [{"reward": "gold"}]})"),
                 Engine::JsonParseError);
    // A wrong kind is an error even for a member that may be null, whereas null itself reads as an
    // empty pointer.
    EXPECT_THROW(Operations::Spin.ParseReply(R"({"actionData": 5})"), Engine::JsonParseError);
}

TEST_F(ApiParserTest, NullMembersOfARequestAreLeftOut) {
    Store::StoreReceipt receipt;
    receipt.Store = "Mock";
    receipt.TransactionID = "t1";
    // Only the members set above appear in the receipt, and nested records follow the same rule as
    // the outer one.
    EXPECT_EQ(ApiParser::ToJson(Store::BuyIAPRequest(receipt, "p")),
              R"({"receipt":{"Store":"Mock","TransactionID":"t1"},"itemId":"p"})");
    Request::FacebookLoginRequestData data;
    data.firstName = "Ana";
    EXPECT_EQ(ApiParser::ToJson(data), R"({"firstName":"Ana"})");
    data.friendsIds = std::vector<std::string>{};
    // friendsIds is set last but written first, since the order is that of the declaration. An
    // empty list that is set is written as [], while an unset one is omitted.
    EXPECT_EQ(ApiParser::ToJson(data), R"({"friendsIds":[],"firstName":"Ana"})");
}

}  // namespace
}  // namespace Tovu::Services::API
