// The settings page of the colour filters described by a table: slider
// fields with value texts, numeric fields, check boxes and radio pairs, at
// most one host pane (colour or fill mode) and the gradients' band editor.
// Each control writes its values; the site hears of every change the user
// makes and of every load, never of the page moving its own controls.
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
  // The value written: (slider value + positionOffset) x toParam, a double
  // or truncated to an int, with the declared range; a value shown is
  // trunc(value x fromParam) - positionOffset.
  int32_t paramIndex;
  bool asDouble;
  double toParam;
  double fromParam;
  double declaredMinimum, declaredMaximum;
  // A value shown is rounded to the nearest position instead, where the
  // truncated way back would lose a step on every reopen.
  bool roundsBack = false;
  int32_t positionOffset = 0;
  // Appended to the value text (a unit sign), or null.
  const char* textSuffix = nullptr;
};

// A numeric field: its value is the parameter, typed values clamped to the
// field's range, stored ones shown as they are.
struct FieldSpec {
  int32_t id;
  double minimum, maximum, value;
  uint32_t formatCode;
  int decimals;
  double smallStep, largeStep;
  int32_t paramIndex;
  bool asDouble;
  double declaredMinimum, declaredMaximum;
};

struct CheckSpec {
  int32_t id;
  int32_t paramIndex;
  bool checkedAtStart;
  uint16_t animatable = 0;
  // The value's enabled flag follows the box's window (else it is always 1).
  bool enabledFromWindow = false;
  // A radio partner, checked whenever this one is not; 0 for none.
  int32_t partnerId = 0;
  // A group box enabled with the box; 0 for none.
  int32_t groupId = 0;
};

// What a lock box ties together while it is checked.
enum class LockRule : uint8_t {
  kNone,
  // Every slider moves with the one the user moves; checking brings them to the first.
  kAllSliders,
  // Two sliders (leader, follower ids) move together; checking brings the
  // follower to the leader, and stored values show the follower at the
  // leader's value.
  kSliderPair,
  // The follower field is disabled and shows the leader field's value.
  kFieldFollows,
};

struct LockSpec {
  int32_t checkId = 0;
  LockRule rule = LockRule::kNone;
  int32_t leaderId = 0;
  int32_t followerId = 0;
};

enum class PaneKind : uint8_t { kNone, kColor, kFillMode };

struct PaneSpec {
  PaneKind kind = PaneKind::kNone;
  int32_t placeholderId = 0;
  // The fill-mode pane's offered modes.
  uint32_t flags = 0;
  // The first of the pane's values (four colour values red, green, blue,
  // alpha; or the five fill-mode values).
  int32_t paramIndex = 0;
  // A colour pane's colour at start: blue, green, red, alpha.
  uint16_t start[4] = {};
  // The group box around the pane, widened with it; 0 for none.
  int32_t groupId = 0;
};

struct SliderPageSpec {
  const SliderSpec* sliders;
  int32_t sliderCount;
  const CheckSpec* checks;
  int32_t checkCount;
  // Whether pushing values tells the site (Invert Colors' page does not).
  bool loadReports;
  LockSpec lock = {};
  const FieldSpec* fields = nullptr;
  int32_t fieldCount = 0;
  PaneSpec pane = {};
  // The placeholder of the band editor, which writes values 0..65; 0 for none.
  int32_t bandPageId = 0;
};

// Null when it cannot be allocated.
PluginPage* MakeSliderPage(IHostUI* site, const SliderPageSpec& spec);
