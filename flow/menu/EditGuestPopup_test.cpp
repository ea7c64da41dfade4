/*
 * Checks the guest profile editor and its avatar picker against a scripted API, where a request
 * stays pending until the test calls Reply. Open builds the popup from its template, shows it and
 * keeps the popup, its picker and a watch on its promise in the fixture; the tests then type,
 * click and inspect the recorded requests. The `loading` log shows that each start is matched by a
 * stop, and `unhandled` collects rejections nobody caught. CleanName is also tested alone, with a
 * table of names.
 */
#include "flow/menu/EditGuestPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "flow/menu/AvatarSelection.h"
#include "flow/menu/SideMenuPopupTemplates.h"
#include "flow/menu/SideMenuTestSupport.h"

namespace Tovu::SideMenu {
namespace {

using Testing::Watch;

// The fixture's player has the middle picture, b.png, so one step either way reaches a different
// entry without wrapping.
constexpr const char* kAvatars =
    R"({"guestAvatarsUrls": ["https://pics.test/a.png", "https://pics.test/b.png", "https://pics.test/c.png"]})";

// The avatar list is set in the constructor, before Open, because the picker reads it when it is
// enabled. A test that needs another list or player picture changes it before calling Open.
class EditGuestPopupTest : public Testing::SideMenuSceneTest {
protected:
    EditGuestPopupTest() { config->values["guest_avatars"] = kAvatars; }

    EditGuestPopup* Open() {
        popup = Make<EditGuestPopup>(SideMenuPopupPaths::EditGuestPopup, [this](EditGuestPopup& p) {
            // Replaces the real Facebook link with an unsettled promise kept in `link`, so a test
            // decides when and how the link ends. Each click makes a fresh one.
            p.connectWithFacebook = [this] {
                link = Engine::Promise<bool>();
                return link;
            };
        });
        closed = Watch(popup->ShowPopup());
        h.Tick();
        picker = popup->avatarSelection.Get();
        return popup;
    }
    void Type(const std::string& name) { popup->inputField->set_text(name); }
    void PressSave() { Click(popup->saveButton.Get()); }

    const std::vector<Engine::HttpRequest>& Requests() const { return api.transport->requests(); }
    // Parses the newest request's body; at least one must have been recorded, which is why callers
    // assert the count first.
    Engine::JsonValue LastBody() const { return Engine::ParseJsonText(Requests().back().body); }

    EditGuestPopup* popup = nullptr;
    AvatarSelection* picker = nullptr;
    std::shared_ptr<Testing::Outcome<void>> closed;
    Engine::Promise<bool> link;
};

TEST_F(EditGuestPopupTest, OpensWithThePlayersNameAndPicture) {
    Open();
    EXPECT_EQ(popup->inputField->text(), "Robin");
    EXPECT_EQ(picker->avatarIndex, 1);
    EXPECT_EQ(picker->GetSelectedAvatarUrl(), "https://pics.test/b.png");
    EXPECT_TRUE(popup->saveButton->interactable());
}

// One step from b.png selects c.png. The checks before the reply show that the editor stays open
// and the loading stays up while the request is pending; only the 200 closes it and raises the
// stop.
TEST_F(EditGuestPopupTest, SavePostsTheTrimmedNameAndTheChosenAvatarThenCloses) {
    Open();
    Type("   Ada Lovelace  ");
    Click(picker->nextButton.Get());
    PressSave();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests().back().url, std::string(Services::API::Testing::FakeApi::kBase) + "/user/edit");
    EXPECT_EQ(LastBody()["name"], "Ada Lovelace");
    EXPECT_EQ(LastBody()["profilePictureUrl"], "https://pics.test/c.png");
    EXPECT_EQ(loading, (std::vector<std::string>{"start EditGuestPopup"}));
    EXPECT_FALSE(closed->resolved);

    api.Reply("/user/edit", 200, "{}");
    EXPECT_TRUE(closed->resolved);
    EXPECT_EQ(loading, (std::vector<std::string>{"start EditGuestPopup", "stop EditGuestPopup"}));
    EXPECT_TRUE(unhandled.empty());
}

// "Bartholomew Montgomery" has 22 characters once trimmed, so its last two are lost. The
// surrounding spaces don't count towards the limit.
TEST_F(EditGuestPopupTest, ANameIsSentAtMostTwentyCharactersLong) {
    Open();
    Type("  Bartholomew Montgomery  ");
    PressSave();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(LastBody()["name"], "Bartholomew Montgome");
}

// `name` labels the case in the test output, `typed` goes into CleanName and `sent` is what must
// come out.
struct NameCase {
    std::string name;
    std::string typed;
    std::string sent;
};

class GuestNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(GuestNameTest, IsTrimmedAndCut) {
    EXPECT_EQ(EditGuestPopup::CleanName(GetParam().typed), GetParam().sent);
}

// CutBeforeASpace has 19 letters and then a space as its 20th character, so the cut name is
// trimmed to 19. In WholeCharacters each "\xC3\x89" pair is one character: three six-letter words
// and two spaces make 20 characters in 23 bytes, so a limit counted in bytes would cut the third
// word short.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuestNameTest,
    ::testing::Values(NameCase{"AsTyped", "Robin", "Robin"},
                      NameCase{"Surrounded", " \t Robin Hood \n", "Robin Hood"},
                      NameCase{"OnlySpaces", "   \t ", ""}, NameCase{"Empty", "", ""},
                      NameCase{"ExactlyTwenty", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
                      NameCase{"TwentyOne", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrst"},
                      NameCase{"CutBeforeASpace", "abcdefghijklmnopqrs tuv", "abcdefghijklmnopqrs"},
                      NameCase{"WholeCharacters", "\xC3\x89milie \xC3\x89milie \xC3\x89milie \xC3\x89",
                               "\xC3\x89milie \xC3\x89milie \xC3\x89milie"}),
    [](const auto& info) { return info.param.name; });

// The save button is off while the name is empty once trimmed; a save that comes anyway closes the editor
// without a request and the old name stays.
TEST_F(EditGuestPopupTest, ANameOfOnlySpacesIsNeverSent) {
    Open();
    Type("    ");
    EXPECT_FALSE(popup->saveButton->interactable());
    // A click on the switched-off button must not reach Save, so the editor is still open here;
    // the direct call below goes round the button to test Save's own check.
    PressSave();
    EXPECT_FALSE(closed->resolved);
    popup->Save();
    EXPECT_TRUE(closed->resolved);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(loading.empty());
    EXPECT_EQ(user->GetUserName(), "Robin");
    Type(" Ada ");
    EXPECT_TRUE(popup->saveButton->interactable());
}

// The typed spaces are trimmed before the comparison, so "  Robin " equals the stored name, and
// the untouched picker still gives the player's own picture.
TEST_F(EditGuestPopupTest, AnUnchangedNameAndAvatarCloseWithoutARequest) {
    Open();
    Type("  Robin ");
    PressSave();
    EXPECT_TRUE(closed->resolved);
    EXPECT_TRUE(Requests().empty());
}

// Stepping back from b.png selects a.png. The unchanged name is sent along with it, as a request
// carries both values.
TEST_F(EditGuestPopupTest, ANewAvatarAloneIsSent) {
    Open();
    Click(picker->prevButton.Get());
    PressSave();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(LastBody()["name"], "Robin");
    EXPECT_EQ(LastBody()["profilePictureUrl"], "https://pics.test/a.png");
}

// The 500 rejects the promise, so the closing step is skipped while the stop channel is still
// raised. With no handler for the failure, it ends up as the single entry in `unhandled`.
TEST_F(EditGuestPopupTest, AFailedSaveLeavesTheEditorOpenAndReleasesTheLoading) {
    Open();
    Type("Ada");
    PressSave();
    api.Reply("/user/edit", 500, "");
    EXPECT_FALSE(closed->resolved);
    EXPECT_EQ(loading, (std::vector<std::string>{"start EditGuestPopup", "stop EditGuestPopup"}));
    EXPECT_EQ(unhandled.size(), 1u);
}

// An unknown picture starts at index 0. Prev goes to -1, which wraps to 2, the last of three; Next
// goes to 3, which wraps back to 0.
TEST_F(EditGuestPopupTest, APictureOutsideTheListStartsAtTheFirstAndPrevWrapsToTheLast) {
    user->profileImageUrl->value = "https://elsewhere.test/me.png";
    Open();
    EXPECT_EQ(picker->avatarIndex, 0);
    picker->Prev();
    EXPECT_EQ(picker->avatarIndex, 2);
    picker->Next();
    EXPECT_EQ(picker->avatarIndex, 0);
}

// Next and Prev must leave an empty list alone, as there is no size to wrap by. After the loop the
// popup opened last is saved with a new name, and the request must still carry the player's own
// b.png.
TEST_F(EditGuestPopupTest, AnEmptyAvatarListOffersNoChoiceAndKeepsThePicture) {
    for (const char* list : {R"({"guestAvatarsUrls": []})", ""}) {
        config->values["guest_avatars"] = list;
        Open();
        EXPECT_TRUE(picker->guestIconsUrl.empty()) << list;
        EXPECT_FALSE(picker->profilePic->gameObject()->activeSelf()) << list;
        EXPECT_FALSE(picker->nextButton->gameObject()->activeSelf()) << list;
        EXPECT_FALSE(picker->prevButton->gameObject()->activeSelf()) << list;
        picker->Next();
        picker->Prev();
        EXPECT_EQ(picker->GetSelectedAvatarUrl(), "https://pics.test/b.png") << list;
    }
    Type("Ada");
    PressSave();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(LastBody()["profilePictureUrl"], "https://pics.test/b.png");
}

// Changing the config alone does nothing to an open picker; switching its object off and on runs
// OnEnable. The index falls from 1 to 0 because b.png is now the only entry.
TEST_F(EditGuestPopupTest, TheListIsReadAgainEachTimeThePickerIsEnabled) {
    Open();
    config->values["guest_avatars"] = R"({"guestAvatarsUrls": ["https://pics.test/b.png"]})";
    picker->gameObject()->SetActive(false);
    picker->gameObject()->SetActive(true);
    EXPECT_EQ(picker->guestIconsUrl, (std::vector<std::string>{"https://pics.test/b.png"}));
    EXPECT_EQ(picker->avatarIndex, 0);
}

struct LinkCase {
    std::string name;
    bool linked;
    bool closes;
};

// Adds the parameter through WithParamInterface because the base fixture is already a test class;
// TestWithParam would bring in a second one.
class EditGuestLinkTest : public EditGuestPopupTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(EditGuestLinkTest, TheFacebookButtonClosesOnlyOnceLinked) {
    Open();
    Click(popup->fbButton.Get());
    EXPECT_EQ(loading, (std::vector<std::string>{"start EditGuestPopup"}));
    // Settles the link the click is waiting on. Both outcomes must release the loading, but only
    // true may close the editor.
    link.Resolve(GetParam().linked);
    EXPECT_EQ(closed->resolved, GetParam().closes);
    EXPECT_EQ(loading, (std::vector<std::string>{"start EditGuestPopup", "stop EditGuestPopup"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditGuestLinkTest,
                         ::testing::Values(LinkCase{"Linked", true, true},
                                           LinkCase{"NotLinked", false, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace Tovu::SideMenu
