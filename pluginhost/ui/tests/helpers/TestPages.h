// The settings pages of a plug-in module built apart from the host (hidden
// visibility), so that every IHostUI call crosses a real module boundary.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostUI.h"

constexpr int kTestPageColorId = 101;
constexpr int kTestPageFillId = 102;
constexpr int kTestPageReductionId = 103;

// What the module saw of the host, slot by slot.
struct TestPageReport {
  HRESULT created[3];
  HWND windows[3];
  HWND page;
  uint16_t colorBack[4];
  ParamValue colorParams[4];
  HRESULT colorParamsSet;
  ParamValue fillParams[5];
  uint32_t fillMode;
  ParamValue reductionParams[8];
  HRESULT reductionRead;
  // Refusals: null outputs and inputs, and pointers the host never gave.
  HRESULT refused[12];
  int refusedCount;
};

// Makes a page with a colour pane and a fill-mode pane that calls OnChange on
// their edits, and an export page with a colour-reduction pane, and runs
// every slot on them.
using TestPagesRunProc = void (*)(IHostUI* host, HWND parent, TestPageReport* report);
// Destroys the page's three panes through slots 2, 9 and 14, each with
// another kind's slot.
using TestPagesCloseProc = HRESULT (*)(IHostUI* host, HRESULT results[3]);
constexpr const char* kTestPagesRun = "TestPagesRun";
constexpr const char* kTestPagesClose = "TestPagesClose";
constexpr const char* kTestPagesFileName = "pluginhost_ui_test_pages.so";
