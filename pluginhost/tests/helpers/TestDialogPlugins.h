// The plug-ins of the test server that the plug-in dialogs' tests drive: a
// colour filter with a settings page (an edit for its level, made in the
// server's module) serving Effect and Render, a second, plainer one, a
// selection modifier with the same page, an export writer, a transition and
// a drawing tool.
// The level (value 0) is animatable, value 1 is not; Apply paints
// red = level, blue = 255 - level. The filter and the transition can be made
// slow or failing.
#pragma once

#include <cstdint>

#include "platform/com.h"

constexpr CLSID CLSID_TestLevelFilter = {0x5D2C7A30, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestOtherFilter = {0x5D2C7A31, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
// A selection modifier with the same page.
constexpr CLSID CLSID_TestLevelSelection = {0x5D2C7A32, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
// A drawing tool; every one of these plug-ins gives a toolbar image: a
// square of its category's colour in a magenta frame.
constexpr CLSID CLSID_TestImageTool = {0x5D2C7A33, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
// An export writer with the same page whose format offers a preview, and
// its reader, whose image of the fixed size shows the level's colour.
constexpr CLSID CLSID_TestLevelWriter = {0x5D2C7A34, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestLevelReader = {0x5D2C7A35, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
// A transition with the same page: the frames between the range's first and
// last are painted in the level's colour.
constexpr CLSID CLSID_TestLevelFlash = {0x5D2C7A36, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr uint32_t kTestLevelFlashCategories = 0x100000;
// The writer again, whose options page holds a colour-reduction pane of the
// host: its values are the pane's eight while the page is shown.
constexpr CLSID CLSID_TestReductionWriter = {0x5D2C7A37, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr int32_t kTestReductionParamCount = 8;
constexpr uint32_t kTestLevelWriterCategories = 0x2;
constexpr uint32_t kTestLevelReaderCategories = 0x1;
constexpr uint32_t kTestLevelImageWidth = 80;
constexpr uint32_t kTestLevelImageHeight = 60;
constexpr uint32_t kTestLevelWriterFlags = 0x2;
constexpr uint32_t kTestImageToolCategories = 0x100;
constexpr uint32_t kTestEffectImageColor = 0x00ff0000;
constexpr uint32_t kTestRenderImageColor = 0x000000ff;
constexpr uint32_t kTestToolImageColor = 0x0000ff00;
constexpr uint32_t kTestLevelFilterCategories = 0x8000 | 0x4000;
constexpr uint32_t kTestLevelSelectionCategories = 0x200000;
constexpr uint32_t kTestOtherFilterCategories = 0x8000;
constexpr int32_t kTestLevelParamCount = 2;
constexpr int32_t kTestLevelDefault = 64;
constexpr int32_t kTestSecondDefault = 7;
// The page's level edit.
constexpr int kTestLevelEditId = 1001;

enum TestLevelMode : int32_t {
  kTestLevelWorks = 0,
  // Apply waits until the test releases it.
  kTestLevelSlow = 1,
  kTestLevelCreateFails = 2,
  kTestLevelSetParamsFails = 3,
  kTestLevelApplyFails = 4,
};

struct TestLevelLog {
  int liveInstances;
  int applies;
  int waiting;
  int pagesCreated;
  int pagesDestroyed;
  HWND page;
};

using TestLevelSetModeProc = void (*)(int32_t mode);
using TestLevelReleaseProc = void (*)();
using TestLevelLogProc = void (*)(TestLevelLog* log);
constexpr const char* kTestLevelSetModeExport = "TestLevelSetMode";
constexpr const char* kTestLevelReleaseExport = "TestLevelRelease";
constexpr const char* kTestLevelLogExport = "TestLevelGetLog";

HRESULT GetDialogPluginClassObject(REFCLSID clsid, REFIID riid, void** ppv);
int DialogPluginsAlive();
