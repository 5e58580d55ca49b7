/*
 * Loads eight bitmaps into one masked image list and draws them by glyph number, so Create has to
 * run before Draw can succeed.
 */
#include "app/frame/GlyphImageList.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGrowBy = 8;
constexpr COLORREF kTransparent = 0xFF00FF;
// The glyph numbers' bitmaps, in glyph order.
constexpr UINT kGlyphBitmaps[GlyphImageList::kGlyphCount] = {159, 160, 162, 161, 163, 166, 164, 165};

}  // namespace

Status GlyphImageList::Create() {
  Destroy();
  m_list = ImageList_Create(kGlyphSize, kGlyphSize, ILC_MASK | ILC_COLOR32, static_cast<int>(kGlyphCount), kGrowBy);
  if (!m_list) return kStatusFailed;
  for (uint32_t glyph = 0; glyph < kGlyphCount; ++glyph) {
    const HBITMAP bitmap = LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(kGlyphBitmaps[glyph]));
    // The list copies the bitmap, which can then be deleted. A missing one takes no place: if
    // glyph 2 fails to load, glyph 3 gets list position 2, which is why Draw goes through m_index.
    m_index[glyph] = bitmap ? ImageList_AddMasked(m_list, bitmap, kTransparent) : -1;
    if (bitmap) DeleteObject(bitmap);
  }
  return 0;
}

void GlyphImageList::Destroy() {
  if (m_list) ImageList_Destroy(m_list);
  m_list = HIMAGELIST();
  m_index.fill(-1);
}

Status GlyphImageList::Draw(IMAGELISTDRAWPARAMS& params, uint32_t glyph) const {
  if (!m_list || glyph >= kGlyphCount || m_index[glyph] < 0) return kStatusFailed;
  params.cbSize = sizeof(params);
  params.himl = m_list;
  params.i = m_index[glyph];
  return ImageList_DrawIndirect(&params) ? 0 : kStatusFailed;
}
