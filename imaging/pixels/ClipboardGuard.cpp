/*
 * Wraps the Windows clipboard in an object whose open flag gates the data calls and whose
 * destructor closes it. To write, open with a window, then Empty, then SetData: emptying makes
 * that window the owner, which Windows requires before it takes data.
 */
#include "imaging/pixels/ClipboardGuard.h"

#include "platform/clipboard.h"

UINT GetClipboardFormatId(uint32_t number) {
  switch (number) {
    case kClipDib: return CF_DIB;
    case kClipBitmap: return CF_BITMAP;
    // Registering a name again returns the same id, so nothing needs caching.
    case kClipDataDib: return RegisterClipboardFormatA("PAVIX_DataDib");
    case kClipMaskDib: return RegisterClipboardFormatA("PAVIX_MaskDib");
    case kClipText: return CF_TEXT;
    default: return 0;
  }
}

ClipboardGuard::ClipboardGuard(uint32_t flags, HWND owner) : m_flags(flags), m_owner(owner) {
  if (m_flags & kOpenNow) Open(owner);
}

ClipboardGuard::~ClipboardGuard() { Close(); }

Status ClipboardGuard::Open(HWND owner) {
  if (m_open) return 0;
  m_owner = owner;
  if (!OpenClipboard(owner)) return kStatusFailed;
  m_open = 1;
  return 0;
}

Status ClipboardGuard::Close() {
  if (!m_open) return 0;
  if (!CloseClipboard()) return kStatusFailed;
  // Cleared only after a successful close, so the destructor tries again after a failure.
  m_open = 0;
  return 0;
}

Status ClipboardGuard::Empty() {
  if (!m_open) return kStatusFailed;
  return EmptyClipboard() ? 0 : kStatusFailed;
}

Status ClipboardGuard::GetData(HANDLE& data, uint32_t number) {
  data = HANDLE{};
  if (!m_open) return kStatusFailed;
  // The handle stays the clipboard's: copy the data before closing and do not free it.
  data = GetClipboardData(GetClipboardFormatId(number));
  return data ? 0 : kStatusFailed;
}

Status ClipboardGuard::SetData(HANDLE data, uint32_t number) {
  if (!m_open || !SetClipboardData(GetClipboardFormatId(number), data)) return kStatusFailed;
  return 0;
}

bool ClipboardGuard::HasDib() { return m_open && IsClipboardFormatAvailable(CF_DIB); }
