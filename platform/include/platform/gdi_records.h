// Bitmap and font records of the graphics layer. The bitmap records travel in
// files and on the clipboard, the font records in the text tool's layouts, so
// their bytes are fixed.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Declares plain data records, laid out like the Windows GDI structures of the same names, that
// carry bitmap, pen, brush, font, glyph outline and printer settings between callers and the
// graphics layer. Larger records embed smaller ones whole, often as the first member, so the start
// of the larger one can be read as the smaller. The static asserts turn a changed member type or
// order into a build error instead of silently shifted bytes. BITMAPINFO and TTPOLYCURVE end in a
// one-element array that stands for a longer run, so their sizeof is not their full length.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero means the full table for the bit depth: at 8 bits per pixel, 256 entries.
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14 && offsetof(BITMAPINFOHEADER, biClrUsed) == 32);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // The colour table runs on past this element. With 256 colours the whole takes 40 + 256 * 4 =
  // 1064 bytes, while sizeof counts one entry only.
  RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFO) == 44);

// bmBits is an in-memory pointer; the record is never stored.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
// The members before the pointer end at byte 20; 64-bit alignment pads to 24.
static_assert(offsetof(BITMAP, bmBits) == 24 && sizeof(BITMAP) == 24 + sizeof(void*));

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};
static_assert(offsetof(DIBSECTION, dsBmih) == sizeof(BITMAP));

struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16);

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Pointer-sized because it can carry a handle as well as a hatch number.
  ULONG_PTR lbHatch;
};

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60 && offsetof(LOGFONTA, lfFaceName) == 28);

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
// The members end at byte 53 and three bytes of tail padding make 56. Records that embed this one
// count on that padding.
static_assert(sizeof(TEXTMETRICA) == 56 && offsetof(TEXTMETRICA, tmPitchAndFamily) == 51);

struct NEWTEXTMETRICA {
  TEXTMETRICA tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
static_assert(sizeof(NEWTEXTMETRICA) == 72);

struct PANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
};
static_assert(sizeof(PANOSE) == 10);

// The four name fields hold the offsets of the names from the start of the
// record (the names follow it in the caller's buffer), so the record keeps
// its 212 bytes.
struct OUTLINETEXTMETRICA {
  UINT otmSize;
  TEXTMETRICA otmTextMetrics;
  // Puts otmPanoseNumber at offset 61. The asserts below would pass without this byte, because
  // padding up to 72 would absorb it.
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  INT otmsCharSlopeRise;
  INT otmsCharSlopeRun;
  INT otmItalicAngle;
  UINT otmEMSquare;
  INT otmAscent;
  INT otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  INT otmMacAscent;
  INT otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  INT otmsStrikeoutPosition;
  INT otmsUnderscoreSize;
  INT otmsUnderscorePosition;
  UINT otmpFamilyName;
  UINT otmpFaceName;
  UINT otmpStyleName;
  UINT otmpFullName;
};
static_assert(sizeof(OUTLINETEXTMETRICA) == 212);
static_assert(offsetof(OUTLINETEXTMETRICA, otmfsSelection) == 72 && offsetof(OUTLINETEXTMETRICA, otmEMSquare) == 92);
static_assert(offsetof(OUTLINETEXTMETRICA, otmrcFontBox) == 116 && offsetof(OUTLINETEXTMETRICA, otmpFamilyName) == 196);

struct ENUMLOGFONTA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTA) == 156);

// Repeats ENUMLOGFONTA member for member and appends the script name, so the first 156 bytes of
// both agree. Keep the two in step.
struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
};
static_assert(sizeof(ENUMLOGFONTEXA) == 188);

// A 16.16 fixed-point number equal to value + fract / 65536. The fraction is unsigned and always
// adds: 1.5 is value 1 with fract 0x8000, and -0.5 is value -1 with fract 0x8000.
struct FIXED {
  WORD fract;
  SHORT value;
};
struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  SHORT gmCellIncX;
  SHORT gmCellIncY;
};
struct TTPOLYGONHEADER {
  // Bytes of the whole contour, this header and its curves included; the next contour starts that
  // far on.
  DWORD cb;
  DWORD dwType;
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  // Holds cpfx points, so the next curve starts 4 + 8 * cpfx bytes after this one. Three points
  // take 28 bytes, and a contour of just that curve has cb 16 + 28 = 44.
  POINTFX apfx[1];
};
static_assert(sizeof(FIXED) == 4 && sizeof(MAT2) == 16 && sizeof(POINTFX) == 8 && sizeof(GLYPHMETRICS) == 20);
static_assert(sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12);

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct CHARSETINFO {
  UINT ciCharset;
  UINT ciACP;
  FONTSIGNATURE fs;
};
static_assert(sizeof(CHARSETINFO) == 32);

// A printer's device mode, as stored and handed between processes: fixed
// layouts. Only the printer fields of the first union are declared.
constexpr WORD DM_SPECVERSION = 0x0401;
// The DM_ bits from here to DM_YRESOLUTION go into dmFields and mark which members hold a setting.
// Orientation, paper size and copies together give 0x103.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr DWORD DM_PRINTQUALITY = 0x00000400;
constexpr DWORD DM_YRESOLUTION = 0x00002000;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr int CCHFORMNAME = 32;

// One template serves both character widths, since only the two name arrays differ. The wide form
// is 220 - 156 = 64 bytes longer, one more byte for each of 2 * 32 characters, and the members
// between the names move by 32.
template <typename Char>
struct DeviceModeOf {
  Char dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  // Bytes of private driver data that follow the dmSize bytes of the record. A full copy needs
  // dmSize + dmDriverExtra bytes; copying sizeof alone drops the driver's part.
  WORD dmDriverExtra;
  DWORD dmFields;
  short dmOrientation;
  short dmPaperSize;
  short dmPaperLength;
  short dmPaperWidth;
  short dmScale;
  short dmCopies;
  short dmDefaultSource;
  short dmPrintQuality;
  short dmColor;
  short dmDuplex;
  short dmYResolution;
  short dmTTOption;
  short dmCollate;
  Char dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
// Adds no members of its own, which keeps the type standard layout and offsetof valid on it.
struct DEVMODEA : DeviceModeOf<BYTE> {};
struct DEVMODEW : DeviceModeOf<WCHAR> {};
static_assert(sizeof(DEVMODEA) == 156 && offsetof(DEVMODEA, dmOrientation) == 44);
static_assert(sizeof(DEVMODEW) == 220 && offsetof(DEVMODEW, dmOrientation) == 76);
