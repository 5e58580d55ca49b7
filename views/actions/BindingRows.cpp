/*
 * Copies binding rows into the framework's key-binding records and hands them to its lookup or its
 * hint formatter, whose result is returned unchanged.
 */
#include "views/actions/BindingRows.h"

#include <vector>

#include "framework/core/keys/KeyBindings.h"

int FindBindingRow(const BindingRow* rows, int count, uint32_t message, uint32_t modifiers) {
  std::vector<KeyBinding> table;
  for (int i = 0; i < count; ++i) table.push_back({rows[i].modifiers, rows[i].message, rows[i].flags});
  return FindKeyBinding(table.data(), count, message, modifiers);
}

// textIds must hold count entries, because row i takes textIds[i].
Status FormatBindingHint(String& text, const BindingRow* rows, const uint32_t* textIds, int count) {
  std::vector<KeyBindingText> records;
  for (int i = 0; i < count; ++i) records.push_back({rows[i].modifiers, rows[i].message, rows[i].flags, textIds[i]});
  return FormatKeyBindings(text, records.data(), count, kBindingTextClick);
}
