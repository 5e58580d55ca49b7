// The drawing plug-ins of the test server, each driving the host's surface
// or transition host across the module boundary: a brush stamping pixels
// along a path, a colour filter (fill, inverted read-back, colour times
// coverage), a tool drawing a filled rectangle and a cross-fade transition.
#pragma once

#include <cstdint>

#include "platform/com.h"
#include "platform/types.h"

constexpr CLSID CLSID_TestBrush = {0x5D2C7A20, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestColorFilter = {0x5D2C7A21, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestPolygonTool = {0x5D2C7A22, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestCrossFade = {0x5D2C7A23, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};

// Rogue plug-ins: a colour filter and a transition whose Apply and Render
// call the host with null pointers, inverted and huge rectangles, size-0
// buffers and foreign cells, and once from a thread of their own, recording
// each answer in order.
constexpr CLSID CLSID_TestRogueFilter = {0x5D2C7A24, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr CLSID CLSID_TestRogueFade = {0x5D2C7A25, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
// A selection modifier that inverts the mask over the whole canvas.
constexpr CLSID CLSID_TestInvertSelection = {0x5D2C7A26, 0x41B3, 0x4E8C, {0x8F, 0x21, 0x6A, 0x0D, 0x93, 0x44, 0xB7, 0x01}};
constexpr uint32_t kTestInvertSelectionCategories = 0x200000;
constexpr uint32_t kTestRogueFilterCategories = 0x8000;
constexpr uint32_t kTestRogueFadeCategories = 0x100000;
constexpr int kTestRogueMaxResults = 48;

constexpr uint32_t kTestBrushCategories = 0x10;
constexpr uint32_t kTestColorFilterCategories = 0x1000 | 0x2000 | 0x8000;
constexpr uint32_t kTestPolygonToolCategories = 0x100 | 0x200;
constexpr uint32_t kTestCrossFadeCategories = 0x100000;

// Values: the colour filter's colour (BGRA), merge code and mode; the tool's
// rectangle in pixels (left, top, right, bottom); the cross-fade's failure.
// kTestFillThenFail commits the fill and then answers E_FAIL.
enum TestColorFilterMode : int32_t { kTestFill = 0, kTestInvertRead = 1, kTestCoverage = 2, kTestFillThenFail = 3 };
constexpr int32_t kTestColorFilterParamCount = 3;
constexpr int32_t kTestPolygonToolParamCount = 4;
enum TestCrossFadeFailure : int32_t { kTestFadeWorks = 0, kTestFadeFailsBegin = 1, kTestFadeFailsRender = 2 };
constexpr int32_t kTestCrossFadeParamCount = 1;

// One call of the colour filter's Apply, as it arrived.
struct TestApplyRecord {
  RECT area;
  RECT bounds;
  int32_t kind;
  double scale;
  uint32_t role;
};

struct TestDrawLog {
  int liveInstances;
  int applies;
  TestApplyRecord lastApply;
  int begins;
  int renders;
  int ends;
  float lastT;
  int strokes;
  int rogueCount;
  HRESULT rogue[kTestRogueMaxResults];
};
using TestDrawLogProc = void (*)(TestDrawLog* log);
constexpr const char* kTestDrawLogExport = "TestDrawGetLog";
