// The settings page of the colour filters whose controls are slider fields
// and check boxes, described by a table: each slider shows a value text and
// writes one value; each box writes 1 or 0. The site hears of every change
// the user makes and of every load, never of the page moving its own controls.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/PluginPage.h"

struct SliderSpec {
  int32_t id;
  int32_t textId;
  int32_t value, minimum, maximum, page, line;
  // The value text: FormatNumber(value x textScale + textOffset, code, decimals).
  double textScale;
  double textOffset;
  uint32_t formatCode;
  int decimals;
  // The value written: slider value x toParam, a double or truncated to an
  // int, with the declared range; a value shown is trunc(value x fromParam).
  int32_t paramIndex;
  bool asDouble;
  double toParam;
  double fromParam;
  double declaredMinimum, declaredMaximum;
  // A value shown is rounded to the nearest position instead, where the
  // truncated way back would lose a step on every reopen.
  bool roundsBack = false;
};

struct CheckSpec {
  int32_t id;
  int32_t paramIndex;
  bool checkedAtStart;
};

struct SliderPageSpec {
  const SliderSpec* sliders;
  int32_t sliderCount;
  const CheckSpec* checks;
  int32_t checkCount;
  // Whether pushing values tells the site (Invert Colors' page does not).
  bool loadReports;
  // A check box that, while checked, moves every slider with the one the
  // user moves, and on checking brings them to the first slider; 0 for none.
  int32_t lockId = 0;
};

// Null when it cannot be allocated.
PluginPage* MakeSliderPage(IHostUI* site, const SliderPageSpec& spec);
