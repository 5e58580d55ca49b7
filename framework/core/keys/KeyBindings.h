// Tables that bind mouse messages and modifier keys to a tool's actions, and
// the texts that describe them ("Ctrl + Left click to zoom out").
#pragma once

#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/base/String.h"

constexpr uint32_t kBindAny = 0xFFFFFFFFu;
constexpr uint32_t kBindingNotListed = 1;
// FormatKeyBinding option: a binding of any message reads as a click.
constexpr uint32_t kBindingTextClick = 1;

// One action's binding; the index of the row found is the action's number.
struct KeyBinding {
  uint32_t modifiers;  // MK_SHIFT 4, MK_CONTROL 8, Alt 32, or kBindAny
  uint32_t message;    // a mouse message, or kBindAny
  uint32_t flags;      // kBindingNotListed
};
static_assert(sizeof(KeyBinding) == 12);

struct KeyBindingText {
  uint32_t modifiers;
  uint32_t message;
  uint32_t flags;
  uint32_t descriptionId;  // string id of the action's description
};
static_assert(sizeof(KeyBindingText) == 16);

// "Ctrl", "Shift", "Alt" for bits 8, 4 and 32, joined by "+"; 1 when any was set.
int FormatModifierNames(uint32_t modifiers, String& text);
// The row for the message and modifiers: an exact match of the modifiers
// first, then any row sharing one of them; -1 when none fits.
int FindKeyBinding(const KeyBinding* table, int count, uint32_t message, uint32_t modifiers);
// 0x30002 without a record, 0x40002 for one not listed or without a button text.
Status FormatKeyBinding(String& text, const KeyBindingText* record, uint32_t options);
// Every listed record's text, joined by ", ".
Status FormatKeyBindings(String& text, const KeyBindingText* records, int count, uint32_t options);
