/*
 * Checks the error type and the Result that carries either a value or such an error. A function
 * returns a value or a PlatformError directly and Result takes both; the caller asks ok first, or
 * calls value and gets the error thrown.
 */
#include <gtest/gtest.h>

#include "platform/Error.h"

namespace platform {
namespace {

// Supplies both outcomes for the tests below: half(8) holds 4, half(7) holds InvalidArgument.
Result<int> half(int value) {
  if (value % 2 != 0) return PlatformError(ErrorCode::InvalidArgument, "odd value");
  return value / 2;
}

TEST(ErrorTest, CodesKeepTheirHresultValues) {
  // The codes have their top bit set, so as signed 32-bit numbers they are negative; the cast
  // gives the expected side the same type as hresult.
  EXPECT_EQ(PlatformError(ErrorCode::Fail, "x").hresult(), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(PlatformError(ErrorCode::ClassNotRegistered, "x").hresult(), static_cast<std::int32_t>(0x80040154u));
  EXPECT_EQ(PlatformError(ErrorCode::NoInterface, "x").hresult(), static_cast<std::int32_t>(0x80004002u));
  EXPECT_LT(PlatformError(ErrorCode::NotFound, "x").hresult(), 0) << "failure codes are negative";
}

TEST(ErrorTest, MessageIsWhat) {
  const PlatformError error(ErrorCode::WrongThread, "must run on the UI thread");
  EXPECT_EQ(error.message(), "must run on the UI thread");
  EXPECT_STREQ(error.what(), "must run on the UI thread");
  EXPECT_STREQ(describe(ErrorCode::WrongThread), "wrong thread");
}

TEST(ResultTest, HoldsValueOrError) {
  auto good = half(8);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value(), 4);

  auto bad = half(7);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().code(), ErrorCode::InvalidArgument);
  EXPECT_EQ(bad.valueOr(-1), -1);
}

TEST(ResultTest, ValueOfAnErrorThrowsIt) {
  try {
    (void)half(3).value();
    // Reached only if value did not throw; without it the test would pass in silence.
    FAIL() << "expected a PlatformError";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.code(), ErrorCode::InvalidArgument);
  }
  // A Result without a value still has value(), which throws on failure and does nothing on
  // success.
  const Result<void> failed = PlatformError(ErrorCode::Io, "disk gone");
  EXPECT_THROW(failed.value(), PlatformError);
  EXPECT_NO_THROW(Result<void>().value());
}

}  // namespace
}  // namespace platform
