// The scoped clipboard holder of the copy, cut and paste commands: it opens
// the clipboard for one command, turns the program's format numbers into
// clipboard formats, and closes the clipboard when it goes, also on every
// error path. A guard that did not open makes every later call fail.
#pragma once

#include <cstdint>

#include "imaging/base/Status.h"
#include "platform/types.h"

// The program's clipboard format numbers.
enum ClipboardFormatNumber : uint32_t {
  kClipDib = 0,       // CF_DIB
  kClipBitmap = 1,    // CF_BITMAP
  kClipDataDib = 2,   // "PAVIX_DataDib": the pixels at full depth
  kClipMaskDib = 3,   // "PAVIX_MaskDib": the selection mask
  kClipText = 4,      // CF_TEXT
};

// The clipboard format of a format number; 0 for an unknown number.
UINT GetClipboardFormatId(uint32_t number);

class ClipboardGuard {
 public:
  static constexpr uint32_t kOpenNow = 1;

  // With kOpenNow the clipboard opens at once; check IsOpen before use.
  ClipboardGuard(uint32_t flags, HWND owner);
  virtual ~ClipboardGuard();
  ClipboardGuard(const ClipboardGuard&) = delete;
  ClipboardGuard& operator=(const ClipboardGuard&) = delete;

  // 0 when open (already or now), 0x40002 when the clipboard is refused.
  Status Open(HWND owner);
  // 0 when not open or closed; 0x40002 when closing fails (still open then).
  Status Close();
  Status Empty();
  // Out is null on every failure.
  Status GetData(HANDLE& data, uint32_t number);
  // The clipboard owns the block once this answers 0.
  Status SetData(HANDLE data, uint32_t number);
  // Whether CF_DIB is there; false while not open.
  bool HasDib();
  bool IsOpen() const { return m_open != 0; }

 private:
  uint32_t m_flags;
  HWND m_owner;
  uint32_t m_open = 0;
};
