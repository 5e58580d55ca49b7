// BeginDeferWindowPos/DeferWindowPos/EndDeferWindowPos: moves gathered and
// applied together.
#include <vector>

#include "core/HandleTable.h"
#include "window/WindowTree.h"

namespace {
constexpr uint32_t kFirstDeferHandle = 0x00800000;

struct DeferredPositions : platform::PlatformObject {
  std::vector<WINDOWPOS> positions;
};

// Made on first use and kept until the program ends.
platform::HandleTable& Table() {
  static platform::HandleTable* table = new platform::HandleTable(kFirstDeferHandle);
  return *table;
}
}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto deferred = std::make_shared<DeferredPositions>();
  // The count just reserves room; a batch may grow past it.
  deferred->positions.reserve(static_cast<size_t>(count));
  return HDWP(Table().Insert(deferred));
}

HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  auto deferred = Table().FindAs<DeferredPositions>(positions.raw());
  if (deferred == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!IsWindow(window)) {
    // A failed step ends the whole batch, as its handle is no longer good.
    Table().Remove(positions.raw());
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window named again has its earlier entry replaced whole but keeps its place in the order.
  // Adding A, B and then A again leaves the new A followed by B.
  for (WINDOWPOS& existing : deferred->positions) {
    if (existing.hwnd == window) {
      existing = WINDOWPOS{window, insertAfter, x, y, cx, cy, flags};
      return positions;
    }
  }
  deferred->positions.push_back(WINDOWPOS{window, insertAfter, x, y, cx, cy, flags});
  // The handle does not change as the batch grows.
  return positions;
}

BOOL EndDeferWindowPos(HDWP positions) {
  // Taken out of the table before the moves are applied, so the handle is spent even if one fails,
  // and ending the batch twice gives ERROR_INVALID_HANDLE.
  auto deferred = std::dynamic_pointer_cast<DeferredPositions>(Table().Remove(positions.raw()));
  if (deferred == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  BOOL all = TRUE;
  for (const WINDOWPOS& position : deferred->positions) {
    // A failed move, say of a window destroyed since it was added, does not stop the rest or undo
    // those already made; it just turns the answer to FALSE.
    if (!SetWindowPos(position.hwnd, position.hwndInsertAfter, position.x, position.y, position.cx, position.cy,
                      position.flags)) {
      all = FALSE;
    }
  }
  return all;
}
