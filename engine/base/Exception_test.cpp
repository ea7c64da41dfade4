/*
 * Checks type tests, inner failures and descriptions, for the engine's own exceptions as well as
 * for foreign and empty ones.
 */
#include "engine/base/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Tovu::Engine {
namespace {

TEST(ExceptionTest, CarriesInnerFailureAndDescribesChain) {
    auto inner = std::make_exception_ptr(TimeoutException("took too long"));
    auto outer = std::make_exception_ptr(InvalidOperationException("request failed", inner));
    EXPECT_TRUE(IsException<InvalidOperationException>(outer));
    EXPECT_TRUE(IsException<Exception>(outer));
    // The type test looks at the outer failure only; the wrapped timeout is found by going through
    // InnerOf first.
    EXPECT_FALSE(IsException<TimeoutException>(outer));
    EXPECT_TRUE(IsException<TimeoutException>(InnerOf(outer)));
    EXPECT_EQ(DescribeException(outer),
              "InvalidOperationException: request failed ---> TimeoutException: took too long");
}

TEST(ExceptionTest, DescribesForeignAndMissingFailures) {
    EXPECT_EQ(DescribeException(std::make_exception_ptr(std::runtime_error("x"))), "std::exception: x");
    EXPECT_EQ(DescribeException(nullptr), "(no exception)");
    // A standard exception is no Exception and so has no inner failure to give.
    EXPECT_EQ(InnerOf(std::make_exception_ptr(std::runtime_error("x"))), nullptr);
    EXPECT_EQ(AsException<Exception>(nullptr), nullptr);
}

TEST(ExceptionTest, DerivedTypesReportTheirNames) {
    ArgumentNullException e("value");
    EXPECT_EQ(e.TypeName(), "ArgumentNullException");
    EXPECT_STREQ(e.what(), "value");
    // TypeName is virtual, so a handler that catches the base type still reports the name of the
    // class that was thrown.
    const ArgumentException& base = e;
    EXPECT_EQ(base.TypeName(), "ArgumentNullException");
}

}  // namespace
}  // namespace Tovu::Engine
