// Creating logical fonts, enumerating the installed families, and the
// character set table.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "gdi/Font.h"
#include "gdi/FontLibrary.h"

using namespace platform;

namespace {

// Creates logical fonts, reports the font library's styles to enumeration callbacks and translates
// between character sets, code pages and signature bits. Both creation calls end in one insertion
// into the GDI object table. Both enumeration calls end in Enumerate, which has Describe build a
// record per reported style and hands it to the callback. Describe holds the font library's mutex
// while it measures and lets go on return, so its lock is not held during the callback.
struct CharsetEntry {
  UINT charset;
  UINT codePage;
  // A shift count for a 32-bit word, so it must stay within 0..31; 17 stands for the mask
  // 0x00020000.
  int signatureBit;
};

// Order counts: the lookup stops at the first match, so a signature with bits 1 and 2 set answers
// EASTEUROPE_CHARSET.
constexpr CharsetEntry kCharsets[] = {
    {ANSI_CHARSET, 1252, 0},     {EASTEUROPE_CHARSET, 1250, 1}, {RUSSIAN_CHARSET, 1251, 2},
    {GREEK_CHARSET, 1253, 3},    {TURKISH_CHARSET, 1254, 4},    {HEBREW_CHARSET, 1255, 5},
    {ARABIC_CHARSET, 1256, 6},   {BALTIC_CHARSET, 1257, 7},     {VIETNAMESE_CHARSET, 1258, 8},
    {THAI_CHARSET, 874, 16},     {SHIFTJIS_CHARSET, 932, 17},   {GB2312_CHARSET, 936, 18},
    {HANGUL_CHARSET, 949, 19},   {CHINESEBIG5_CHARSET, 950, 20}, {JOHAB_CHARSET, 1361, 21},
    {SYMBOL_CHARSET, 42, 31},
};

// Copies at most size - 1 bytes into a cleared field, so the terminator survives: 40 characters
// into 32 bytes keep 31. A size of 0 would wrap, so it must be at least 1.
void CopyName(CHAR* out, size_t size, const std::string& name) {
  std::memset(out, 0, size);
  std::memcpy(out, name.data(), std::min(name.size(), size - 1));
}

struct EnumRecords {
  ENUMLOGFONTEXA logFont{};
  NEWTEXTMETRICA metrics{};
  DWORD type = 0;
};

// What the enumeration reports for one family and style: the logical font
// that selects it and its metrics at the default cell size.
EnumRecords Describe(const FontFamilyStyle& style) {
  EnumRecords r;
  LOGFONTA& lf = r.logFont.elfLogFont;
  lf.lfHeight = 16;
  lf.lfWeight = style.weight;
  lf.lfItalic = style.italic ? 1 : 0;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfOutPrecision = style.trueType ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS;
  lf.lfPitchAndFamily = static_cast<BYTE>((style.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | style.genericFamily);
  CopyName(lf.lfFaceName, LF_FACESIZE, style.family);
  CopyName(reinterpret_cast<CHAR*>(r.logFont.elfFullName), LF_FULLFACESIZE, style.family + " " + style.style);
  CopyName(reinterpret_cast<CHAR*>(r.logFont.elfStyle), LF_FACESIZE, style.style);
  CopyName(reinterpret_cast<CHAR*>(r.logFont.elfScript), LF_FACESIZE, "Western");
  Font font(lf);
  std::lock_guard lock(FontLibrary::Instance().Mutex());
  // When the font cannot be prepared the metrics stay zero, but the style is still reported with
  // its flags and type.
  if (font.Prepare()) {
    r.metrics.tm = font.Metrics();
    r.metrics.ntmSizeEM = font.FtFace()->units_per_EM;
    r.metrics.ntmCellHeight = static_cast<UINT>(font.Metrics().tmHeight);
    r.metrics.ntmAvgWidth = static_cast<UINT>(font.Metrics().tmAveCharWidth);
  }
  r.metrics.ntmFlags = (style.weight >= FW_BOLD ? NTM_BOLD : 0) | (style.italic ? NTM_ITALIC : 0);
  if (r.metrics.ntmFlags == 0) r.metrics.ntmFlags = NTM_REGULAR;
  r.type = style.trueType ? TRUETYPE_FONTTYPE : 0;
  return r;
}

// One call per family (the first style of each) or, given a family, one per
// style of it; the callback's 0 stops the enumeration.
int Enumerate(const char* family, FONTENUMPROCA proc, LPARAM lParam) {
  if (proc == nullptr) return 0;
  std::vector<FontFamilyStyle> styles = FontLibrary::Instance().Styles();
  // Stays 1 when no style matches, so an unknown family is told apart from a callback that
  // answered 0.
  int result = 1;
  std::string last;
  for (const FontFamilyStyle& style : styles) {
    if (family != nullptr && *family != '\0') {
      if (strcasecmp(style.family.c_str(), family) != 0) continue;
    } else {
      // Compares with the previous family only, so one call per family relies on its styles
      // standing next to each other in the list.
      if (style.family == last) continue;
      last = style.family;
    }
    EnumRecords r = Describe(style);
    // The pointers lead into a local record and end with this pass; a callback must copy what it
    // wants to keep.
    result = proc(&r.logFont.elfLogFont, &r.metrics.tm, r.type, lParam);
    if (result == 0) break;
  }
  return result;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
  if (logFont == nullptr) return HFONT();
  return HFONT(InsertGdiObject(std::make_shared<Font>(*logFont)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The record starts zeroed and at most 31 characters are copied, so the name stays terminated.
  if (faceName != nullptr) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

int EnumFontFamiliesA(HDC, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  return Enumerate(family, proc, lParam);
}

int EnumFontFamiliesExA(HDC, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (logFont == nullptr) return 0;
  // One byte longer than the face name field, so a name filling all 32 bytes still ends in a zero.
  char family[LF_FACESIZE + 1] = {};
  std::memcpy(family, logFont->lfFaceName, LF_FACESIZE);
  return Enumerate(family, proc, lParam);
}

BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags) {
  if (info == nullptr) return FALSE;
  // For a character set or code page the pointer itself carries the number, such as 932; it is
  // dereferenced only for TCI_SRCFONTSIG.
  auto value = static_cast<UINT>(reinterpret_cast<uintptr_t>(source));
  for (const CharsetEntry& e : kCharsets) {
    bool match = false;
    switch (flags) {
      case TCI_SRCCHARSET: match = e.charset == value; break;
      case TCI_SRCCODEPAGE: match = e.codePage == value; break;
      case TCI_SRCFONTSIG: match = source != nullptr && (source[0] & (1u << e.signatureBit)) != 0; break;
      default: return FALSE;
    }
    if (!match) continue;
    *info = CHARSETINFO{};
    info->ciCharset = e.charset;
    info->ciACP = e.codePage;
    info->fs.fsCsb[0] = 1u << e.signatureBit;
    return TRUE;
  }
  return FALSE;
}
