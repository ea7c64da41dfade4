/*
 * Builds the exception directly and checks that its message, inner exception and type name can all
 * be read back.
 */
#include "server/auth/FacebookAccountAlreadyLinkedException.h"

#include <gtest/gtest.h>

#include <exception>

#include "engine/base/Exception.h"

namespace Tovu::Social {
namespace {

TEST(FacebookAccountAlreadyLinkedExceptionTest, CarriesItsMessageInnerAndTypeName) {
    auto inner = std::make_exception_ptr(Engine::InvalidOperationException("link refused"));
    FacebookAccountAlreadyLinkedException linked("Facebook is already linked to another user", inner);
    EXPECT_STREQ(linked.what(), "Facebook is already linked to another user");
    // The inner pointer must refer to the very same exception object after the outer one has been
    // copied.
    EXPECT_EQ(Engine::InnerOf(std::make_exception_ptr(linked)), inner);
    EXPECT_EQ(FacebookAccountAlreadyLinkedException().TypeName(), "FacebookAccountAlreadyLinkedException");
}

}  // namespace
}  // namespace Tovu::Social
