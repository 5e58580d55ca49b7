// A module object for one test, made and put away around it, with its own
// registry folder.
#pragma once

#include <gtest/gtest.h>

#include "framework/core/app/AppModule.h"
#include "platform/kernel.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

class TestModule {
 public:
  TestModule() {
    module_.SetShortName("CorvTest");
    module_.SetTitle("Corvane Test");
    EXPECT_EQ(module_.Init(GetModuleHandleA(nullptr)), 0u);
  }
  ~TestModule() { module_.Term(GetModuleHandleA(nullptr)); }
  TestModule(const TestModule&) = delete;
  TestModule& operator=(const TestModule&) = delete;

  AppModule& module() { return module_; }

 private:
  TemporaryRegistry registry_;
  AppModule module_;
};
