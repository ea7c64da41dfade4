/*
 * Checks that the notice popups show their message and resolve when closed. ExpectClosesOnOk shows
 * the same popup type twice: the first is closed by its button, the second by the back key. The
 * tick between them takes the first off the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "covel/attackpopups/AttackPopupsTestSupport.h"
#include "covel/attackpopups/NoTargetsPopup.h"
#include "covel/attackpopups/TargetProtectedPopup.h"

namespace Tovu::Covel {
namespace {

using Names = AttackPopupNames;

class AttackNoticePopupsTest : public Testing::AttackPopupsTest {
protected:
    template <class T>
    void ExpectClosesOnOk(const std::string& message) {
        auto shown = service->CreateAndShowPopup<T>();
        h.Tick();
        T* popup = Open<T>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TextOf(popup, Names::Message), message);
        EXPECT_TRUE(shown.IsPending());
        // Since the type of popup depends on T, the call needs the word template to parse
        // GetComponent's type argument.
        Click(Part(popup, Names::CloseButton)->template GetComponent<Engine::Button>());
        EXPECT_TRUE(shown.IsResolved());
        h.Tick();
        EXPECT_EQ(Open<T>(), nullptr);

        auto again = service->CreateAndShowPopup<T>();  // the back key closes it as well
        h.Tick();
        EXPECT_TRUE(service->HandleBackButton());
        EXPECT_TRUE(again.IsResolved());
    }
};

TEST_F(AttackNoticePopupsTest, NoTargetsResolvesWhenClosed) {
    ExpectClosesOnOk<NoTargetsPopup>("No buildings to attack here! Choose someone else.");
    // Closing must also add nothing to the fixture's failures.
    EXPECT_TRUE(failures.empty());
}

TEST_F(AttackNoticePopupsTest, TargetProtectedResolvesWhenClosed) {
    ExpectClosesOnOk<TargetProtectedPopup>("This player is protected! Choose someone else.");
    EXPECT_TRUE(failures.empty());
}

}  // namespace
}  // namespace Tovu::Covel
