/*
 * Matches a mouse message and modifier keys against a binding table, and words such bindings for
 * the user. Lookup makes up to two passes over the table, first with a strict modifier test and
 * then with a loose one, and answers a row index. The text side builds a phrase from modifier
 * names, a button name and a description; the list form joins the phrases and passes over records
 * that give none.
 */
#include "framework/core/keys/KeyBindings.h"

#include "framework/core/base/CommonStrings.h"
#include "platform/window.h"

namespace {

constexpr int kCtrlString = 12;
constexpr int kAltString = 13;
constexpr int kShiftString = 14;
constexpr int kToString = 39;
constexpr UINT kLeftClickText = 28326;
constexpr UINT kMiddleClickText = 28327;
constexpr UINT kRightClickText = 28328;
constexpr UINT kClickText = 28330;
constexpr uint32_t kAltBit = 32;
// Lookup masks with these bits, so the mouse-button bits that a mouse message's wParam also
// carries do not spoil a match.
constexpr uint32_t kComparedModifiers = MK_SHIFT | MK_CONTROL | kAltBit;
constexpr uint32_t kNoBinding = 0xFFFFFFFEu;

String Loaded(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

UINT ButtonTextOf(uint32_t message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return kLeftClickText;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return kRightClickText;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return kMiddleClickText;
    default:
      return 0;
  }
}

// One pass over the table; modifiersFit says whether a row's modifiers fit.
template <typename Fit>
int FindPass(const KeyBinding* table, int count, uint32_t message, Fit modifiersFit) {
  // A row naming the very message with fitting modifiers wins at once, the first one in the table.
  // Weaker fits are only remembered, each replacing the one before, so the last of them is
  // answered.
  int candidate = -1;
  for (int i = 0; i < count; ++i) {
    const KeyBinding& row = table[i];
    bool specific = message != kBindAny && row.message != kBindAny;
    bool fits = modifiersFit(row.modifiers);
    if (specific && fits && row.message == message) return i;
    if ((!specific && fits) || (row.modifiers == kBindAny && specific && row.message == message)) candidate = i;
  }
  return candidate;
}

}  // namespace

int FormatModifierNames(uint32_t modifiers, String& text) {
  const CommonStrings& strings = CommonStrings::Module();
  text.Empty();
  const struct {
    uint32_t bit;
    int name;
  } kNames[] = {{MK_CONTROL, kCtrlString}, {MK_SHIFT, kShiftString}, {kAltBit, kAltString}};
  for (const auto& name : kNames) {
    if ((modifiers & name.bit) == 0) continue;
    if (!text.IsEmpty()) text += "+";
    text += strings.Get(name.name);
  }
  return text.IsEmpty() ? 0 : 1;
}

int FindKeyBinding(const KeyBinding* table, int count, uint32_t message, uint32_t modifiers) {
  if (message == kBindAny && modifiers == kBindAny) return -1;
  // kBindAny as the asked modifiers turns into all three bits, 44, so the first pass then looks
  // for rows with Shift, Ctrl and Alt together.
  uint32_t asked = modifiers & kComparedModifiers;
  int exact = FindPass(table, count, message,
                       [asked](uint32_t own) { return own != kBindAny && (own & kComparedModifiers) == asked; });
  // A weak candidate from the first pass also counts here and keeps the second pass from running.
  if (exact >= 0) return exact;
  // Asked for Ctrl and Shift, 12, a row with Ctrl alone, 8, fits here because they share bit 8.
  // With no modifier asked, no row can pass this test.
  return FindPass(table, count, message,
                  [asked](uint32_t own) { return own != kBindAny && (own & kComparedModifiers & asked) != 0; });
}

Status FormatKeyBinding(String& text, const KeyBindingText* record, uint32_t options) {
  if (record == nullptr) return kStatusBadArgument;
  text.Empty();
  if ((record->flags & kBindingNotListed) != 0) return kStatusFailed;
  if (record->modifiers == kBindAny && (record->message == kBindAny || record->message == kNoBinding)) {
    return kStatusFailed;
  }
  bool anyMessage = record->message == kBindAny;
  bool clickForAny = anyMessage && (options & kBindingTextClick) != 0;
  if (record->modifiers != 0 && record->modifiers != kBindAny) {
    FormatModifierNames(record->modifiers, text);
    if (clickForAny) text += " + " + Loaded(kClickText);
  } else if (record->modifiers == 0 && clickForAny) {
    text = Loaded(kClickText);
  }
  if (!anyMessage) {
    UINT button = ButtonTextOf(record->message);
    if (button == 0) {
      text.Empty();
      return kStatusFailed;
    }
    // Modifier names are joined by a bare "+", the button by a spaced one, as in "Ctrl+Shift +
    // Left click".
    if (!text.IsEmpty()) text += " + ";
    text += Loaded(button);
  }
  if (!text.IsEmpty()) text += " ";
  text += CommonStrings::Module().Get(kToString) + " " + Loaded(record->descriptionId);
  return 0;
}

Status FormatKeyBindings(String& text, const KeyBindingText* records, int count, uint32_t options) {
  text.Empty();
  for (int i = 0; i < count; ++i) {
    String one;
    // A record without a text adds no separator either. If no record gives one, the answer is
    // still 0, with text empty.
    if (FormatKeyBinding(one, &records[i], options) != 0) continue;
    if (!text.IsEmpty()) text += ", ";
    text += one;
  }
  return 0;
}
