/*
 * Builds the key hints for selection handles from string resources and the user's modifier masks.
 * Both functions read the handle's kind from bits 16 to 23 of the hit code, and an empty result
 * means there is nothing to say.
 */
#include "views/selection/HandleHints.h"

#include "framework/core/keys/KeyBindings.h"
#include "views/selection/SelectionTransform.h"

namespace {

// The parts are joined by the list separator between blanks.
constexpr const char* kHintJoiner = " ; ";
// String resource numbers. Each loaded text serves as a format whose one argument is the key
// names, so a translation must not ask for more.
constexpr UINT kHintSelectionOnly = 5347;
constexpr UINT kHintResizeAroundCentre = 5348;
constexpr UINT kHintNonProportional = 5349;
constexpr UINT kHintSkewAroundCentre = 5350;
constexpr UINT kHintConstrainRotation = 5352;
constexpr UINT kGestureHandle = 5346;
constexpr UINT kGestureBody = 5351;

}  // namespace

String FormatHandleHint(uint32_t hit, const HintModifiers& keys) {
  const uint32_t group = hit & 0xFF0000;
  const uint32_t position = hit & 0xFFFF;
  String text;
  // The range test relies on the resize, rotate and skew codes being consecutive; a value in
  // between would end up in the skew branch.
  if (group < kHitResize || group > kHitSkew) return text;
  auto part = [&text](UINT format, uint32_t modifiers) {
    String names, pattern, piece;
    FormatModifierNames(modifiers, names);
    pattern.LoadString(format);
    piece.Format(pattern.c_str(), names.c_str());
    if (!text.IsEmpty()) text += kHintJoiner;
    text += piece.c_str();
  };
  if (group == kHitResize) {
    part(kHintResizeAroundCentre, keys.resizeAroundCentre);
    const bool corner = position == 0 || position == 2 || position == 6 || position == 8;
    if (corner) part(kHintNonProportional, keys.nonProportional);
  } else if (group == kHitRotate) {
    part(kHintConstrainRotation, keys.constrainRotation);
  } else {
    part(kHintSkewAroundCentre, keys.skewAroundCentre);
  }
  part(kHintSelectionOnly, keys.selectionOnly);
  return text;
}

String FormatGestureHint(uint32_t hit, uint32_t selectionOnly) {
  const uint32_t group = hit & 0xFF0000;
  String text;
  UINT format = 0;
  // Handles are tested first, so a hit that also carries the body bit gets the handle's text.
  if (group >= kHitResize && group <= kHitSkew) {
    format = kGestureHandle;
  } else if ((hit & kHitBody) != 0) {
    format = kGestureBody;
  }
  if (format == 0) return text;
  String names, pattern;
  FormatModifierNames(selectionOnly, names);
  pattern.LoadString(format);
  text.Format(pattern.c_str(), names.c_str());
  return text;
}

