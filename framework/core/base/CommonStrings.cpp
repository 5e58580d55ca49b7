#include "framework/core/base/CommonStrings.h"

namespace {

// String ids of the slots, in slot order.
constexpr UINT kIds[CommonStrings::kCount] = {
    28227, 28257, 28228, 28229, 28230, 28248, 28249, 28250,  // Ready, OK, Yes, No, Cancel, Abort, Retry, Ignore
    28231, 28232, 28233, 28234,                              // maker, Opening, Saving, save-changes question
    28239, 28240, 28241, 28247,                              // Ctrl, Alt, Shift, ellipsis
    28258, 28251, 28252, 28253, 28254, 28255, 28256,         // the button captions with mnemonics
    28259, 28260, 28261, 28262, 28263, 28264,                // Jan .. Jun
    28265, 28266, 28267, 28268, 28269, 28270,                // Jul .. Dec
    28275, 28276, 28281, 28282, 28329, 28283,                // Default, Unknown, rights, for, to, Loading
    28312, 28313, 28321, 28322, 28323, 28350,                // %, -, -, web, mail and file prefixes
    28347, 28348, 28349,                                     // Day, Month, Year
};

}  // namespace

int32_t CommonStrings::Load(HINSTANCE instance) {
  for (int slot = 0; slot < kCount; ++slot) {
    m_texts[slot].LoadStringFrom(instance, kIds[slot]);
  }
  return 0;
}

const String& CommonStrings::Get(int slot) const {
  static const String kNone;
  return slot >= 0 && slot < kCount ? m_texts[slot] : kNone;
}

CommonStrings& CommonStrings::Module() {
  static CommonStrings table;
  return table;
}
