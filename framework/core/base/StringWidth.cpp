// Shortening a String to a width in pixels: an ellipsis at the end, or in
// place of the leading folders of a path.
#include "framework/core/base/String.h"

#include <cstring>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/base/TextMeasure.h"

namespace {

constexpr char kSeparator = '/';

int TextWidth(HFONT font, const char* text, int count) { return MeasureSubstring(font, text, 0, count); }

int TextWidth(HFONT font, const String& text) { return MeasureText(font, text); }

}  // namespace

BOOL String::EllipsizeToWidth(int width, HFONT font) {
  return EllipsizeWith(width, font, CommonStrings::Module().Get(CommonStrings::kEllipsis));
}

BOOL String::EllipsizeWith(int width, HFONT font, const String& ellipsis) {
  if (IsEmpty() || TextWidth(font, *this) <= width) {
    return FALSE;
  }
  const int room = width - TextWidth(font, ellipsis);
  if (room < 0) {
    Empty();
    return TRUE;
  }
  // The longest start that fits: no characters always do, the whole text
  // does not.
  int fits = 0;
  int tooLong = GetLength();
  while (tooLong - fits > 1) {
    const int middle = fits + (tooLong - fits) / 2;
    if (TextWidth(font, m_chars, middle) <= room) {
      fits = middle;
    } else {
      tooLong = middle;
    }
  }
  *this = Left(fits) + ellipsis;
  return TRUE;
}

BOOL String::CompactPath(int width, HFONT font) {
  if (TextWidth(font, *this) <= width) {
    return FALSE;
  }
  const int headLength = FindChar(kSeparator) + 1;
  if (headLength == 0) {
    return FALSE;
  }
  const String head = Left(headLength) + CommonStrings::Module().Get(CommonStrings::kEllipsis) + kSeparator;
  String tail = Mid(headLength, GetLength());
  // Inserting the ellipsis where no folder goes away would only widen it.
  if (tail.FindChar(kSeparator) < 0) {
    return FALSE;
  }
  String candidate;
  do {
    tail = tail.Mid(tail.FindChar(kSeparator) + 1, tail.GetLength());
    candidate = head + tail;
  } while (TextWidth(font, candidate) >= width && tail.FindChar(kSeparator) >= 0);
  if (candidate == *this) {
    return FALSE;
  }
  *this = candidate;
  return TRUE;
}
