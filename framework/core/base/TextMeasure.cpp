/*
 * Measures text by borrowing a screen DC, selecting the font into it and asking GDI. The measuring
 * functions go through Extent, which creates one ScreenFontDc per call and so gives the DC back on
 * return; no DC or size is kept between calls.
 */
#include "framework/core/base/TextMeasure.h"

#include <cstring>

#include "platform/window.h"

namespace {

// A screen DC with the font selected, for one measurement.
class ScreenFontDc {
 public:
  explicit ScreenFontDc(HFONT font) : m_dc(GetDC(HWND())) {
    m_previous = SelectObject(m_dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
  }
  // The earlier object goes back in first, so the font is no longer selected when the DC is
  // released and its owner may delete it.
  ~ScreenFontDc() {
    SelectObject(m_dc, m_previous);
    ReleaseDC(HWND(), m_dc);
  }
  ScreenFontDc(const ScreenFontDc&) = delete;
  ScreenFontDc& operator=(const ScreenFontDc&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

SIZE Extent(HFONT font, const char* text, int count) {
  ScreenFontDc dc(font);
  SIZE size{};
  // Null text is how TextHeight asks for the height of the font alone.
  if (!text) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Get(), &metrics);
    size.cy = metrics.tmHeight;
    return size;
  }
  GetTextExtentPoint32A(dc.Get(), text, count, &size);
  return size;
}

}  // namespace

void MeasureTextSizeChars(HFONT font, const char* text, SIZE* size) {
  *size = Extent(font, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

void MeasureTextSize(HFONT font, const String& text, SIZE* size) { *size = Extent(font, text.c_str(), text.GetLength()); }

int MeasureText(HFONT font, const String& text) { return Extent(font, text.c_str(), text.GetLength()).cx; }

int MeasureTextChars(HFONT font, const char* text) {
  SIZE size{};
  MeasureTextSizeChars(font, text, &size);
  return size.cx;
}

int MeasureSubstring(HFONT font, const char* text, int start, int end) {
  if (!text || end <= start) {
    return 0;
  }
  return Extent(font, text + start, end - start).cx;
}

int TextHeight(HFONT font) { return Extent(font, nullptr, 0).cy; }

int DigitWidth(HFONT font) { return Extent(font, "0", 1).cx; }
