// LoadMenuA/LoadMenuIndirectA: a menu built from a menu template (a 4-byte
// header, then per item an option word, an id word unless it opens a popup,
// and its UTF-16 text; MF_END marks the last item of a level).
#include <cstring>
#include <limits>

#include "menus/Menu.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "resource/ResourceDirectory.h"

using platform::Menu;
using platform::MenuItem;

namespace {
constexpr size_t kHeaderBytes = 4;
constexpr WORD kItemFlags = ~static_cast<WORD>(MF_END | MF_POPUP);
constexpr int kMaxDepth = 32;

class TemplateReader {
 public:
  TemplateReader(const BYTE* data, size_t size) : at_(data), left_(size) {}

  bool Word(WORD* value) {
    if (left_ < 2) return false;
    std::memcpy(value, at_, 2);
    at_ += 2;
    left_ -= 2;
    return true;
  }
  bool Skip(size_t bytes) {
    if (left_ < bytes) return false;
    at_ += bytes;
    left_ -= bytes;
    return true;
  }
  // UTF-16 up to its terminator, as UTF-8.
  bool Text(std::string* text) {
    WORD unit = 0;
    while (Word(&unit)) {
      if (unit == 0) return true;
      uint32_t code = unit;
      if (unit >= 0xD800 && unit < 0xDC00) {
        WORD low = 0;
        if (!Word(&low)) return false;
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      Append(code, text);
    }
    return false;
  }

 private:
  static void Append(uint32_t code, std::string* text) {
    if (code < 0x80) {
      *text += static_cast<char>(code);
    } else if (code < 0x800) {
      *text += static_cast<char>(0xC0 | (code >> 6));
      *text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      *text += static_cast<char>(0xE0 | (code >> 12));
      *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *text += static_cast<char>(0xF0 | (code >> 18));
      *text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  const BYTE* at_;
  size_t left_;
};

// Reads one level into the menu; a popup item's level follows it at once.
bool ReadLevel(TemplateReader* reader, Menu* menu, int depth) {
  if (depth > kMaxDepth) return false;
  while (true) {
    WORD option = 0;
    if (!reader->Word(&option)) return false;
    MenuItem item;
    WORD id = 0;
    if (!(option & MF_POPUP) && !reader->Word(&id)) return false;
    if (!reader->Text(&item.text)) return false;
    item.id = id;
    item.type = option & kItemFlags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_RIGHTJUSTIFY);
    item.state = option & kItemFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    // The classic templates write a separator as an empty plain item.
    if (!(option & MF_POPUP) && id == 0 && item.text.empty()) item.type |= MFT_SEPARATOR;
    if (option & MF_POPUP) {
      item.submenu = Menu::Add(true);
      item.id = item.submenu.raw();
      menu->items.push_back(item);
      if (!ReadLevel(reader, Menu::Find(item.submenu).get(), depth + 1)) return false;
    } else {
      menu->items.push_back(item);
    }
    if (option & MF_END) return true;
  }
}

HMENU Build(const BYTE* data, size_t size) {
  std::lock_guard lock(Menu::Lock());
  TemplateReader reader(data, size);
  HMENU menu = Menu::Add(false);
  if (!reader.Skip(kHeaderBytes) || !ReadLevel(&reader, Menu::Find(menu).get(), 0)) {
    Menu::Destroy(menu);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return menu;
}
}  // namespace

HMENU LoadMenuIndirectA(const MENUTEMPLATEA* menuTemplate) {
  if (menuTemplate == nullptr) return nullptr;
  // The caller vouches for the template; its terminators bound the reading.
  return Build(static_cast<const BYTE*>(menuTemplate), std::numeric_limits<size_t>::max());
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  const PlatformResource* resource = platform::ResourceDirectory::Find(instance, name, RT_MENU);
  if (resource == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return Build(resource->data, resource->size);
}
