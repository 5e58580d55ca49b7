// An icon or cursor: its pixels, the mask of pixels that keep what is
// below, and a cursor's hot spot. Shared ones are the system's and are
// never destroyed.
#pragma once

#include <memory>
#include <vector>

#include "core/HandleTable.h"
#include "platform/resources.h"

namespace platform {

class Icon : public PlatformObject {
 public:
  int width = 0;
  int height = 0;
  POINT hotSpot{};
  bool cursor = false;
  bool shared = false;
  WORD systemId = 0;  // the IDI_ or IDC_ number of a system one
  std::vector<COLORREF> colors;     // top row first; black where masked
  std::vector<uint8_t> transparent;  // 1 where the destination stays

  static HICON Add(std::shared_ptr<Icon> icon);
  static std::shared_ptr<Icon> Find(HICON icon);
  static bool Remove(HICON icon);
};

// Reads the image of an icon or cursor file that best fits the size (0: the
// system size) and scales it to that size (0: keeps its own); null when
// nothing in it can be read.
std::shared_ptr<Icon> ReadIconFile(const BYTE* data, uint64_t size, bool cursor, int width, int height);

// The system icon or cursor of an IDI_/IDC_ id, made once; null for others.
HICON SystemIcon(WORD id, bool cursor);

}  // namespace platform
