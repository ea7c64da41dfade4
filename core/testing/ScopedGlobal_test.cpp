/*
 * Tries the scope guard on two setters, one taking a shared_ptr by value and one a const string
 * reference. Both write to function-local statics, which outlive a test.
 */
#include "core/testing/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Tovu::Testing {
namespace {

struct Base {
    virtual ~Base() = default;
};
struct Derived : Base {};

std::shared_ptr<Base>& Held() {
    static std::shared_ptr<Base> held;
    return held;
}
void SetHeld(std::shared_ptr<Base> value) {
    Held() = std::move(value);
}

std::string& Named() {
    static std::string name = "start";
    return name;
}
void SetName(const std::string& name) {
    Named() = name;
}

TEST(ScopedGlobalTest, SetsTheValueForTheScopeAndHandsTheRestoreValueBack) {
    const auto derived = std::make_shared<Derived>();
    {
        ScopedGlobal held(&SetHeld, derived, nullptr);  // converts to the setter's parameter type
        EXPECT_EQ(Held(), derived);
        ScopedGlobal name(&SetName, "inside", "after");
        EXPECT_EQ(Named(), "inside");
    }
    // Both guards are gone here, the name's first, as locals are destroyed in reverse order.
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Named(), "after");
}

TEST(ScopedGlobalTest, AScopeLeftByAThrowStillRestores) {
    // The name may still hold another test's value, so this test sets its own starting point.
    SetName("before");
    EXPECT_THROW(
        {
            ScopedGlobal name(&SetName, "inside", "before");
            throw std::runtime_error("the test body ends early");
        },
        std::runtime_error);
    EXPECT_EQ(Named(), "before");
}

}  // namespace
}  // namespace Tovu::Testing
