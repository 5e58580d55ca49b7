/*
 * Packs dropped paths into one global memory block and parses such a block back. Make writes a
 * DROPFILES record followed by the zero-terminated names; Read copies both out, so its results
 * outlive the block.
 */
#include "shell/DropList.h"

#include <cstring>

#include "platform/kernel.h"

namespace platform {

HDROP DropList::Make(POINT clientPoint, bool nonClient, const std::vector<std::string>& paths) {
  // The extra byte is the zero that closes the list. No code writes it; GMEM_ZEROINIT supplies it.
  SIZE_T bytes = sizeof(DROPFILES) + 1;
  for (const std::string& path : paths) bytes += path.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes);
  if (!block) return nullptr;
  auto* bytesOut = static_cast<char*>(GlobalLock(block));
  DROPFILES record{sizeof(DROPFILES), clientPoint, nonClient ? TRUE : FALSE, FALSE};
  std::memcpy(bytesOut, &record, sizeof record);
  char* name = bytesOut + sizeof(DROPFILES);
  for (const std::string& path : paths) {
    std::memcpy(name, path.c_str(), path.size() + 1);
    name += path.size() + 1;
  }
  GlobalUnlock(block);
  return HDROP(block.raw());
}

bool DropList::Read(HDROP drop) {
  HGLOBAL block(drop.raw());
  SIZE_T size = GlobalSize(block);
  if (size < sizeof(DROPFILES)) return false;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  std::memcpy(&record_, bytes, sizeof record_);
  names_.clear();
  // Lists of wide names are refused. An offset equal to the size passes and gives an empty list.
  bool wellFormed = record_.pFiles >= sizeof(DROPFILES) && record_.pFiles <= size && !record_.fWide;
  // An unterminated last name, or a list without its closing zero, ends at the block's end.
  for (SIZE_T at = record_.pFiles; wellFormed && at < size && bytes[at] != '\0';) {
    size_t length = strnlen(bytes + at, size - at);
    names_.emplace_back(bytes + at, length);
    at += length + 1;
  }
  GlobalUnlock(block);
  return wellFormed;
}

}  // namespace platform
