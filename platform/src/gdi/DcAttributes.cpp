// Modes and colours of a DC, and saving and restoring its whole state.
#include <utility>

#include "gdi/DeviceContext.h"

using namespace platform;

namespace {

// Shared by the getters and setters: finds the DC and runs change on its state, or returns failure
// if there is none. Setters pass std::exchange, which stores the new value and returns the old
// one, so callers can put it back later.
template <class T, class F>
T Exchange(HDC dc, T failure, F&& change) {
  auto context = DeviceContext::Find(dc);
  if (!context) return failure;
  return change(context->state);
}

}  // namespace

COLORREF SetBkColor(HDC dc, COLORREF color) {
  // Only the low 24 bits are kept, so a stored colour can never equal CLR_INVALID, the failure
  // result.
  return Exchange<COLORREF>(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.backgroundColor, color & 0xFFFFFFu); });
}
COLORREF GetBkColor(HDC dc) { return Exchange<COLORREF>(dc, CLR_INVALID, [](DcState& s) { return s.backgroundColor; }); }

int SetBkMode(HDC dc, int mode) {
  // Rejected modes return 0 before the DC is looked up, leaving its state unchanged.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange<int>(dc, 0, [&](DcState& s) { return std::exchange(s.backgroundMode, mode); });
}
int GetBkMode(HDC dc) { return Exchange<int>(dc, 0, [](DcState& s) { return s.backgroundMode; }); }

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return Exchange<COLORREF>(dc, CLR_INVALID, [&](DcState& s) { return std::exchange(s.textColor, color & 0xFFFFFFu); });
}
COLORREF GetTextColor(HDC dc) { return Exchange<COLORREF>(dc, CLR_INVALID, [](DcState& s) { return s.textColor; }); }

UINT SetTextAlign(HDC dc, UINT align) {
  return Exchange<UINT>(dc, GDI_ERROR, [&](DcState& s) { return std::exchange(s.textAlign, align); });
}
UINT GetTextAlign(HDC dc) { return Exchange<UINT>(dc, GDI_ERROR, [](DcState& s) { return s.textAlign; }); }

int SetROP2(HDC dc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange<int>(dc, 0, [&](DcState& s) { return std::exchange(s.rop2, mode); });
}
int GetROP2(HDC dc) { return Exchange<int>(dc, 0, [](DcState& s) { return s.rop2; }); }

int SetStretchBltMode(HDC dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange<int>(dc, 0, [&](DcState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC dc) { return Exchange<int>(dc, 0, [](DcState& s) { return s.stretchMode; }); }

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous) {
  return Exchange<BOOL>(dc, FALSE, [&](DcState& s) {
    // The old origin is written out before the new one replaces it; a null previous skips this.
    if (previous != nullptr) *previous = s.brushOrigin;
    s.brushOrigin = POINT{x, y};
    return TRUE;
  });
}

int SaveDC(HDC dc) {
  auto context = DeviceContext::Find(dc);
  if (!context) return 0;
  // Stores a copy of the whole state and leaves the current one in use. The returned number is the
  // new depth, counted from 1, and can be passed to RestoreDC.
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

// A positive number restores that saved state; a negative one counts back
// from the latest. The states saved after it are dropped.
BOOL RestoreDC(HDC dc, int savedDc) {
  auto context = DeviceContext::Find(dc);
  if (!context) return FALSE;
  int count = static_cast<int>(context->saved.size());
  // With three saved states, -1 gives index 2, the latest, and 1 gives index 0, the oldest. Zero
  // names no state, and -4 gives -1; both are refused below.
  int index = savedDc < 0 ? count + savedDc : savedDc - 1;
  if (savedDc == 0 || index < 0 || index >= count) return FALSE;
  context->state = context->saved[static_cast<size_t>(index)];
  // The restored entry is dropped too, so each save can be restored once: after restoring 2 of 3,
  // only the first remains. The copy above must come before this.
  context->saved.resize(static_cast<size_t>(index));
  return TRUE;
}
