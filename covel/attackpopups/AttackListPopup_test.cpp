/*
 * Checks the player list popups from the built template down to the resolved promise: row order,
 * button names, results, the random and invite rows, and a template that makes no usable row. Show
 * creates a popup through the fixture's service, ticks once and stores the open popup, which
 * ShownRows and RowButton then read, so popup must be set before either is called. Tests that need
 * other builders create the popup themselves and set popup by hand.
 */
#include "covel/attackpopups/AttackListPopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "covel/attackpopups/AttackPopupsTestSupport.h"
#include "covel/attackpopups/RevengeListPopup.h"
#include "covel/attackpopups/TargetAttackRow.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

using Names = AttackPopupNames;
using Players = std::vector<User::ExternalUserData>;

User::ExternalUserData Player(const std::string& uid, const std::string& name, int xp) {
    User::ExternalUserData p;
    p.uid = uid;
    p.displayName = name;
    p.experience = xp;
    // The uid is part of the picture's address, so players with different uids get different
    // pictures.
    p.profileImageUrl = "https://pictures.example/" + uid + ".png";
    return p;
}

class AttackListPopupTest : public Testing::AttackPopupsTest {
protected:
    // T is the popup type, so the plain list and the revenge list share these helpers. A test must
    // check popup for null before using it, as nothing here stops when the popup did not open.
    template <class T>
    Engine::Promise<std::optional<std::string>> Show(const Players& players) {
        auto shown = service->CreateAndShowPopup<T, Players, std::optional<std::string>>(players);
        h.Tick();
        popup = Open<T>();
        return shown;
    }
    // The names of the rows that show, in the order the column lays them out.
    std::vector<std::string> ShownRows() const {
        std::vector<std::string> out;
        Engine::Transform* content = popup->content.Get();
        for (int i = 0; i < content->childCount(); ++i) {
            Engine::GameObject* child = content->GetChild(i)->gameObject();
            // Removed rows are switched off at once but stay children until the end of the frame,
            // so they must not be counted.
            if (!child->activeSelf()) {
                continue;
            }
            auto* row = child->GetComponent<TargetAttackRow>();
            // A child without a TargetAttackRow, such as the invite row, is listed by its object
            // name.
            out.push_back(row != nullptr ? row->id : child->name());
        }
        return out;
    }
    // Finds the button by the name the list gave it from the row's uid; null when there is none.
    Engine::Button* RowButton(const std::string& uid) const {
        Engine::GameObject* button = Part(popup, Names::TargetRowButton(uid));
        return button != nullptr ? button->GetComponent<Engine::Button>() : nullptr;
    }

    AttackListPopup* popup = nullptr;
};

TEST_F(AttackListPopupTest, ShowsOneRowPerPlayerInTheGivenOrder) {
    // The three are out of order by uid, by name and by experience, so a list sorted on one of
    // these would fail the check.
    auto shown =
        Show<AttackListPopup>({Player("u3", "Cleo", 30), Player("u1", "Abe", 1200), Player("u2", "Bo", 5)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"u3", "u1", "u2"}));
    ASSERT_EQ(popup->rows().size(), 3u);
    TargetAttackRow* abe = popup->rows()[1].Get();
    EXPECT_EQ(abe->targetName->text(), "Abe");
    EXPECT_EQ(abe->targetXP->text(), "1200");
    EXPECT_EQ(abe->buttonText->text(), "ATTACK");
    EXPECT_EQ(popup->debugExtraRowCount, 0);
    EXPECT_TRUE(shown.IsPending());
}

TEST_F(AttackListPopupTest, PressingARowResolvesWithItsUidAndClosingResolvesWithNone) {
    struct Case {
        const char* what;
        const char* press;  // null: the close button
        std::optional<std::string> result;
    };
    const Case cases[] = {{"row", "u2", "u2"}, {"close", nullptr, std::nullopt}};
    // Each round shows a fresh popup, as the one before was resolved and closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto shown = Show<AttackListPopup>({Player("u1", "Abe", 1), Player("u2", "Bo", 2)});
        ASSERT_NE(popup, nullptr);
        Engine::Button* press = c.press != nullptr
                                    ? RowButton(c.press)
                                    : Part(popup, Names::CloseButton)->GetComponent<Engine::Button>();
        ASSERT_NE(press, nullptr);
        Click(press);
        // The promise must be resolved by the click itself, before another tick; the popup must be
        // gone after one.
        ASSERT_TRUE(shown.IsResolved());
        EXPECT_EQ(shown.value(), c.result);
        h.Tick();
        EXPECT_EQ(Open<AttackListPopup>(), nullptr);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(AttackListPopupTest, TheRandomRowInAnyCaseShowsTheRandomTextAndPressesByItsName) {
    for (const char* uid : {"random", "RANDOM", "Random"}) {
        SCOPED_TRACE(uid);
        auto shown = Show<RevengeListPopup>({Player(uid, "Anyone", 0), Player("u7", "Gus", 70)});
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->rows().size(), 2u);
        EXPECT_EQ(popup->rows()[0]->buttonText->text(), "RANDOM");
        EXPECT_EQ(popup->rows()[1]->buttonText->text(), "ATTACK");
        // The buttons' pictures all wear the row's colour.
        const Engine::Color yellow = popup->rows()[0]->randomColor;
        for (const auto& row : popup->rows()) {
            EXPECT_EQ(row->actionButton->GetComponent<Engine::Image>()->color(), yellow);
        }
        // The button answers to the fixed random name whatever the uid's letter case, yet the
        // result keeps the given spelling: "Random" goes in and "Random" comes out.
        ASSERT_NE(RowButton(TargetAttackRow::kRandomId), nullptr);
        Click(RowButton(TargetAttackRow::kRandomId));
        ASSERT_TRUE(shown.IsResolved());
        EXPECT_EQ(shown.value(), std::optional<std::string>(uid));
        h.Tick();
    }
}

TEST_F(AttackListPopupTest, TheInviteRowComesLastWhenTheTemplateHasOne) {
    // Wraps the stock list template and adds an invite row builder to its result, so the rest of
    // the list is the usual one.
    Engine::TemplateRegistry::Shared().Register("Tests/AttackListWithInvite", [](Engine::Transform* parent) {
        Engine::GameObject* root =
            Engine::TemplateRegistry::Shared().Instantiate(AttackPopupPaths::AttackListPopup, parent);
        root->GetComponent<AttackListPopup>()->inviteRow = [](Engine::Transform* content) {
            return Engine::UiFactory::CreateImage(AttackPopupNames::InviteRow, content, Engine::Vec2(400, 90))
                ->gameObject();
        };
        return root;
    });
    // CreatePopup makes the popup without its data; ShowPopup then hands it the players.
    auto* made =
        service->CreatePopup<AttackListPopup>(std::string("Tests/AttackListWithInvite"), holder->transform());
    ASSERT_NE(made, nullptr);
    popup = made;
    auto shown = made->ShowPopup({Player("u1", "Abe", 1), Player("u2", "Bo", 2)});
    h.Tick();
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"u1", "u2", AttackPopupNames::InviteRow}));
    // Three children show, but rows() counts the two player rows.
    EXPECT_EQ(made->rows().size(), 2u);
}

TEST_F(AttackListPopupTest, AnEmptyRevengeListShowsOnlyTheRandomRowItIsGiven) {
    auto shown = Show<RevengeListPopup>({Player("RANDOM", "", 0)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"RANDOM"});
}

TEST_F(AttackListPopupTest, ARowTemplateWithoutATargetRowIsSkippedWithAnError) {
    auto* made = service->CreatePopup<AttackListPopup>(std::string(AttackPopupPaths::AttackListPopup),
                                                       holder->transform());
    ASSERT_NE(made, nullptr);
    popup = made;
    // The replaced builder gives back an image without a TargetAttackRow, so HandlePopupData hides
    // and destroys it.
    made->rowTemplate = [](Engine::Transform* content) {
        return Engine::UiFactory::CreateImage("NotARow", content, Engine::Vec2(400, 90))->gameObject();
    };
    auto shown = made->ShowPopup({Player("u1", "Abe", 1)});
    h.Tick();
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_TRUE(made->rows().empty());
    EXPECT_FALSE(capture.Console(Engine::LogType::Error).empty());
    // A list without rows stays open rather than resolving by itself.
    EXPECT_TRUE(shown.IsPending());
}

}  // namespace
}  // namespace Tovu::Covel
