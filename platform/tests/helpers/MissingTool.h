// Tests that compare with an outside program skip themselves where it is not
// installed, except in CI (CI=true), where scripts/setup installs every one:
// there a missing program is a broken machine and the test fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

// Ends the test for a missing program named by what: one statement, as
// GTEST_SKIP is, with the skip turned into a failure in CI.
#define SKIP_OR_FAIL_WITHOUT(what)                                                  \
  return ::testing::internal::AssertHelper(                                         \
             InContinuousIntegration() ? ::testing::TestPartResult::kFatalFailure   \
                                       : ::testing::TestPartResult::kSkip,          \
             __FILE__, __LINE__, "") = ::testing::Message() << (what) << " is not installed"
