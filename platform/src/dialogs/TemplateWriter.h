// Writes a standard dialog template word by word, for the dialogs the layer
// builds itself (message boxes, the common dialogs).
#pragma once

#include <string>
#include <vector>

#include "com/ComText.h"
#include "platform/dialogs.h"

namespace platform {

// Atoms of the standard classes in a template.
constexpr WORD kButtonAtom = 0x80;
constexpr WORD kEditAtom = 0x81;
constexpr WORD kStaticAtom = 0x82;
constexpr WORD kListBoxAtom = 0x83;
constexpr WORD kComboBoxAtom = 0x85;

class TemplateWriter {
 public:
  void Header(DWORD style, WORD count, short cx, short cy, const std::string& caption) {
    Put32(style);
    Put32(0);
    words_.push_back(count);
    for (short value : {short{0}, short{0}, cx, cy}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    Text(caption);
    // The font words belong to the template only when its style names them.
    if ((style & DS_SETFONT) == 0) return;
    words_.push_back(8);
    Text("MS Sans Serif");
  }
  void Item(DWORD style, RECT rect, WORD id, WORD classAtom, const std::string& text, DWORD exStyle = 0) {
    ItemHead(style, exStyle, rect, id);
    words_.push_back(0xFFFF);
    words_.push_back(classAtom);
    ItemTail(text);
  }
  void Item(DWORD style, RECT rect, WORD id, const std::string& className, const std::string& text, DWORD exStyle = 0) {
    ItemHead(style, exStyle, rect, id);
    Text(className);
    ItemTail(text);
  }
  LPCDLGTEMPLATEA Data() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }

 private:
  void ItemHead(DWORD style, DWORD exStyle, RECT rect, WORD id) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    Put32(style);
    Put32(exStyle);
    for (LONG value : {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}) {
      words_.push_back(static_cast<WORD>(value));
    }
    words_.push_back(id);
  }
  void ItemTail(const std::string& text) {
    Text(text);
    words_.push_back(0);  // no creation data
  }
  void Put32(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Text(const std::string& text) {
    for (char16_t unit : Utf8ToUtf16(text)) words_.push_back(unit);
    words_.push_back(0);
  }
  std::vector<WORD> words_;
};

}  // namespace platform
