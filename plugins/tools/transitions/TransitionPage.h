// The settings pages of the transitions, each described by a table of its
// controls: number fields, sliders, and pairs of radio buttons standing for
// 0 and 1, with the value texts beside the sliders.
#pragma once

#include <cstdint>

#include "plugins/server/objects/PluginPage.h"

class IHostUI;

enum class PageControl : uint8_t { kNumber, kSlider, kRadioPair };

// How a slider's value text reads.
enum class ValueText : uint8_t {
  kNone,
  kPercent,    // the whole number followed by " %"
  kHundredth,  // value / 100 with one decimal and the unit
  kUnit,       // the whole number followed by the unit
};

struct PageField {
  PageControl control;
  // The field, the slider, or the button that stands for 0.
  int id;
  // The button that stands for 1; a slider's value text.
  int otherId;
  int32_t paramIndex;
  bool isDouble;
  // The control's range and start value.
  double minimum, maximum, start;
  // The range written with the value.
  double storedMinimum, storedMaximum;
  uint32_t formatCode;
  int decimals;
  double smallStep, largeStep;
  // Slider page size; a value divided by 100 when stored (Wave's amplitude).
  int32_t pageSize;
  bool hundredths;
  ValueText text;
  // Whether the page writes the flags (animatable, enabled from the control).
  bool writesFlags;
  bool animatable;
};

struct PageSpec {
  const PageField* fields;
  int count;
  // The page stretches its "No settings" text (control 1215) over itself.
  bool stretchesNote;
};

// Null when it cannot be allocated.
PluginPage* MakeTransitionPage(IHostUI* site, const PageSpec& spec);
