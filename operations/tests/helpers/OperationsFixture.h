// A test host: a registry and preferences of its own, a buffer manager,
// the frame doubles and the command processor.
#pragma once

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/DocCommandProcessor.h"
#include "operations/tests/helpers/TestDocuments.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

class OperationsFixture : public ::testing::Test {
 protected:
  OperationsFixture() { settings.Load("CorvTest"); }

  TemporaryRegistry registry;
  FrameSettings settings;
  BufferManager manager;
  TestFrame frame;
  DocCommandProcessor processor{frame};
};
