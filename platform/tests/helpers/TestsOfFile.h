// A test program holds the tests of several source files and runs those of
// one at a time, so a global environment of one file sets up only when this
// run has tests of that file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

// Whether this run runs a test defined in the file (its __FILE__).
inline bool RunsTestsOf(const char* file) {
  const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *unit.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      if (test.should_run() && std::strcmp(test.file(), file) == 0) return true;
    }
  }
  return false;
}
