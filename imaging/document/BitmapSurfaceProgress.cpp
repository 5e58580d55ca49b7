// Progress of selection filters, reported through the content that owns
// the surface.
#include "imaging/document/BitmapSurface.h"
#include "imaging/document/DocData.h"

// Without an owner this returns S_OK, so filters run the same on a surface bound to nothing.
HRESULT BitmapSurface::Progress(float fraction) {
  if (!m_progressOwner) return S_OK;
  // Part 1 of 4 at fraction 0.5 reports (1 + 0.5) / 4 = 0.375.
  const float done = (static_cast<float>(m_progressPart) + fraction) / static_cast<float>(m_progressParts);
  return m_progressOwner->ReportProgress(done) == kStatusOk ? S_OK : E_FAIL;
}

void BitmapSurface::BindProgress(DocData* owner, uint32_t parts) {
  m_progressOwner.Set(owner);
  // At least one part, because Progress divides by this count.
  m_progressParts = parts > 0 ? parts : 1;
  m_progressPart = 0;
}

void BitmapSurface::UnbindProgress() {
  m_progressPart = 0;
  m_progressParts = 1;
  m_progressOwner.Set(nullptr);
}

Status BitmapSurface::SetProgressPart(uint32_t i) {
  m_progressPart = i;
  return Progress(0) == S_OK ? kStatusOk : kStatusFailed;
}
