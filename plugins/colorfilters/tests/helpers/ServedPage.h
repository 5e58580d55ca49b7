// A served filter's settings page on the headless desktop over the pane
// host: open it by class, read and push its values, press keys on its
// slider fields and type into its numeric fields.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/contract/IColorFilter.h"
#include "plugins/colorfilters/tests/helpers/PaneHostUI.h"

// What a fresh page gives for one value.
struct ParamDefault {
  uint32_t type;
  double value;
  double minimum;
  double maximum;
  uint16_t animatable;
};

inline ParamDefault IntDefault(int32_t v, int32_t lo, int32_t hi, uint16_t animatable = 1) {
  return {kParamInt, double(v), double(lo), double(hi), animatable};
}
inline ParamDefault DoubleDefault(double v, double lo, double hi) { return {kParamDouble, v, lo, hi, 1}; }

// Each value against its default, all enabled; doubles within a few ulps.
void ExpectDefaults(const ParamValue* values, const std::vector<ParamDefault>& defaults);

class ServedPageTest : public ControlTest {
 protected:
  void TearDown() override;

  // The page's window is page_ afterwards.
  IColorFilter* Open(REFCLSID clsid);
  void Close();
  // The filter's values as the page gives them; count_ holds their number.
  ParamValue* Values();
  HRESULT Push(const ParamValue* values);
  // One arrow key on a slider field.
  void Press(int sliderId, UINT key = VK_RIGHT);
  // Types text into a numeric field and moves the focus on, which commits it.
  void Type(int fieldId, const char* text);
  std::string Text(int id);

  // Registers the framework's window classes, as the host program does.
  TestApplication application_;
  TemporaryRegistry registry_;
  PaneHostUI host_;
  IColorFilter* filter_ = nullptr;
  HWND page_{};
  int32_t count_ = 0;
};
