/*
 * Turns the packed bytes of a dialog template into strings, numbers and a list of items. A cursor
 * moves strictly forward through the bytes, so the fields have to be read in exactly the order
 * they are laid out. Any read past the limit makes the whole parse return false, with the output
 * possibly filled in part.
 */
#include "dialogs/DialogTemplate.h"

#include <cstring>
#include <limits>

#include "com/ComText.h"

namespace platform {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;

// The classes templates name by atom.
const char* AtomClass(WORD atom) {
  switch (atom) {
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return "";
  }
}

class Reader {
 public:
  Reader(const BYTE* data, size_t limit) : data_(data), limit_(limit) {}

  bool Bytes(void* out, size_t count) {
    if (at_ + count > limit_) return false;
    std::memcpy(out, data_ + at_, count);
    at_ += count;
    return true;
  }
  bool Word(WORD* out) { return Bytes(out, sizeof *out); }
  // Rounds up the offset from the start of the template, not the address: 26 becomes 28, and 28
  // stays.
  void Align4() { at_ = (at_ + 3) & ~size_t{3}; }

  // UTF-16 up to its terminator, kept as UTF-8.
  bool Text(std::string* out) {
    std::u16string text;
    for (WORD unit;;) {
      if (!Word(&unit)) return false;
      if (unit == 0) break;
      text.push_back(static_cast<char16_t>(unit));
    }
    *out = Utf16ToUtf8(text);
    return true;
  }

  // A string, or 0xFFFF and a number.
  bool TextOrOrdinal(std::string* text, WORD* ordinal) {
    WORD first;
    if (at_ + 2 > limit_) return false;
    // Only peeks at the word: when it isn't the mark, it is the first character of the string and
    // Text must read it again.
    std::memcpy(&first, data_ + at_, 2);
    *ordinal = 0;
    if (first == kOrdinalMark) {
      at_ += 2;
      text->clear();
      return Word(ordinal);
    }
    return Text(text);
  }

 private:
  const BYTE* data_;
  size_t limit_;
  size_t at_ = 0;
};

}  // namespace

bool DialogTemplate::Read(const BYTE* data, size_t limit, DialogTemplate* out) {
  if (data == nullptr) return false;
  // With no limit given, the largest size_t lets the same bounds test serve without stopping the
  // read.
  Reader reader(data, limit == 0 ? std::numeric_limits<size_t>::max() : limit);
  std::string menu;
  WORD menuId;
  if (!reader.Bytes(&out->header, sizeof out->header) || !reader.TextOrOrdinal(&menu, &menuId) ||
      !reader.TextOrOrdinal(&out->className, &out->classAtom) || !reader.Text(&out->caption)) {
    return false;
  }
  if ((out->header.style & DS_SETFONT) != 0 &&
      (!reader.Word(&out->fontPoints) || !reader.Text(&out->fontFace))) {
    return false;
  }
  out->items.resize(out->header.cdit);
  for (DialogItem& item : out->items) {
    reader.Align4();
    WORD classAtom;
    WORD extraBytes;
    if (!reader.Bytes(&item.header, sizeof item.header) || !reader.TextOrOrdinal(&item.className, &classAtom) ||
        !reader.TextOrOrdinal(&item.text, &item.textId) || !reader.Word(&extraBytes)) {
      return false;
    }
    // A zero atom means the class came as a string, which is kept; an atom outside the table gives
    // an empty name.
    if (classAtom != 0) item.className = AtomClass(classAtom);
    std::string skipped(extraBytes, '\0');
    // The creation data is read only to move the cursor to the next item.
    if (extraBytes != 0 && !reader.Bytes(skipped.data(), extraBytes)) return false;
  }
  return true;
}

}  // namespace platform
