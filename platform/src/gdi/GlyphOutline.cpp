// Glyph outlines and bitmaps, outline metrics and raw font tables, all
// answered from the font file of the selected font.
#include <cmath>
#include <cstring>

#include "gdi/FontUse.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

using namespace platform;

namespace {

FIXED ToFixed(FT_Pos value26_6) {
  int32_t v = static_cast<int32_t>(value26_6 * 1024);
  FIXED f;
  f.value = static_cast<SHORT>(v >> 16);
  f.fract = static_cast<WORD>(v & 0xFFFF);
  return f;
}

// The fraction counts upward from the signed whole part, so value -1 with fract 0x8000 is -0.5.
FT_Fixed FromFixed(FIXED f) { return static_cast<FT_Fixed>((static_cast<int32_t>(f.value) << 16) | f.fract); }

POINTFX ToPointFx(const FT_Vector& v) { return POINTFX{ToFixed(v.x), ToFixed(v.y)}; }

// Serialises contours into one byte vector. Record lengths and point counts are not known at the
// start, so each record is written with zeros there and patched in place as it grows.
class OutlineWriter {
 public:
  void Contour(const FT_Outline& outline, int first, int last);
  std::vector<uint8_t> bytes;

 private:
  template <class T>
  void Put(const T& value) {
    // Copies the raw bytes of the value, so T must be a plain record without pointers or padding
    // that matters to the reader.
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  void BeginCurve(WORD type);
  void AddPoint(const FT_Vector& v);
  // An offset rather than a pointer, because appending can move the vector's storage.
  size_t curveStart_ = 0;
  // Type of the record that can still take points; 0 makes the next line segment open a new one.
  WORD curveType_ = 0;
};

void OutlineWriter::BeginCurve(WORD type) {
  curveStart_ = bytes.size();
  curveType_ = type;
  TTPOLYCURVE header{};
  header.wType = type;
  // Writes just the 4 bytes of type and point count; the struct's built-in point is left out
  // because AddPoint appends the real ones.
  bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + 4);
}

// Appends to the record opened last and raises its count, kept 2 bytes into the record. BeginCurve
// must have run first.
void OutlineWriter::AddPoint(const FT_Vector& v) {
  Put(ToPointFx(v));
  WORD count;
  std::memcpy(&count, bytes.data() + curveStart_ + 2, 2);
  ++count;
  std::memcpy(bytes.data() + curveStart_ + 2, &count, 2);
}

// One contour as a polygon header and its line and quadratic spline records.
// Cubic segments (from outlines that are not TrueType) become one quadratic
// each, close enough at the sizes the program asks for.
void OutlineWriter::Contour(const FT_Outline& outline, int first, int last) {
  int n = last - first + 1;
  // A contour of fewer than two points leaves no trace, not even a polygon header.
  if (n < 2) return;
  auto tag = [&](int i) { return FT_CURVE_TAG(outline.tags[first + (i % n)]); };
  auto point = [&](int i) { return outline.points[first + (i % n)]; };
  int start = -1;
  for (int i = 0; i < n && start < 0; ++i)
    if (tag(i) == FT_CURVE_TAG_ON) start = i;
  // The points after the start in order, closed by the start point itself;
  // a contour of off-curve points only starts between its first two.
  FT_Vector startPoint;
  std::vector<std::pair<FT_Vector, int>> sequence;
  if (start < 0) {
    // Between two neighbouring conic off-curve points TrueType implies an on-curve point at their
    // midpoint, so that can serve as the start. Points 1 to n - 1 and then point 0 follow it.
    startPoint = FT_Vector{(point(0).x + point(1).x) / 2, (point(0).y + point(1).y) / 2};
    for (int i = 1; i <= n; ++i) sequence.emplace_back(point(i), tag(i));
  } else {
    startPoint = point(start);
    for (int i = start + 1; i < start + n; ++i) sequence.emplace_back(point(i), tag(i));
  }
  // This on-curve end also bounds the loops below: a run of conic points stops here at the latest,
  // so reading the point after the run stays in range.
  sequence.emplace_back(startPoint, FT_CURVE_TAG_ON);

  // Remembers where this polygon begins, since earlier contours already lie in the vector and cb
  // is known only at the end.
  size_t headerAt = bytes.size();
  TTPOLYGONHEADER header{};
  header.dwType = TT_POLYGON_TYPE;
  header.pfxStart = ToPointFx(startPoint);
  Put(header);
  curveType_ = 0;
  FT_Vector previous = startPoint;
  size_t j = 0;
  while (j < sequence.size()) {
    auto [p, t] = sequence[j];
    if (t == FT_CURVE_TAG_ON) {
      // Neighbouring on-curve points share one line record: a square gives a single record of 4
      // points, the last being the start.
      if (curveType_ != TT_PRIM_LINE) BeginCurve(TT_PRIM_LINE);
      AddPoint(p);
      previous = p;
      ++j;
    } else if (t == FT_CURVE_TAG_CONIC) {
      // Takes the whole run of conic points and the point ending it, so two off-curve points and
      // an end make one record with count 3. The midpoints between them stay implied.
      BeginCurve(TT_PRIM_QSPLINE);
      while (j < sequence.size() && sequence[j].second == FT_CURVE_TAG_CONIC) AddPoint(sequence[j++].first);
      previous = sequence[j].first;
      AddPoint(sequence[j++].first);
      // Closes the spline, so a following line point does not land in it.
      curveType_ = 0;
    } else {
      // A cubic needs two controls and an end. The closing start point may be that end, as j + 2
      // can be the last index.
      if (j + 2 >= sequence.size()) break;
      FT_Vector c1 = sequence[j].first, c2 = sequence[j + 1].first, end = sequence[j + 2].first;
      // Exact when the cubic is a raised quadratic. On one axis, ends 0 and 192 with controls 64
      // and 128 give (576 - 192) / 4 = 96.
      FT_Vector control{(3 * (c1.x + c2.x) - previous.x - end.x) / 4, (3 * (c1.y + c2.y) - previous.y - end.y) / 4};
      BeginCurve(TT_PRIM_QSPLINE);
      AddPoint(control);
      AddPoint(end);
      curveType_ = 0;
      previous = end;
      j += 3;
    }
  }
  // Counts the header and all its curve records, which lets a reader step from one polygon to the
  // next.
  DWORD cb = static_cast<DWORD>(bytes.size() - headerAt);
  std::memcpy(bytes.data() + headerAt, &cb, sizeof cb);
}

bool IsIdentity(const MAT2& m) {
  return FromFixed(m.eM11) == 0x10000 && FromFixed(m.eM12) == 0 && FromFixed(m.eM21) == 0 && FromFixed(m.eM22) == 0x10000;
}

DWORD GlyphOutline(Font& font, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                   const MAT2& matrix) {
  // The index flag is taken out of the format first, so the comparisons below see the bare format.
  bool glyphIndex = (format & GGO_GLYPH_INDEX) != 0;
  format &= ~GGO_GLYPH_INDEX;
  if (format != GGO_METRICS && format != GGO_BITMAP && format != GGO_NATIVE && format != GGO_GRAY8_BITMAP)
    return GDI_ERROR;
  FT_Face face = font.FtFace();
  FT_UInt glyph = glyphIndex ? code : FT_Get_Char_Index(face, font.CharacterOfCode(code));
  bool mono = format == GGO_BITMAP;
  // Embedded bitmaps are refused because the measuring and rendering below need an outline in the
  // slot.
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (FT_Load_Glyph(face, glyph, flags) != 0) return GDI_ERROR;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return GDI_ERROR;
  // FT_Matrix lists xx, xy, yx, yy, so eM21 comes second: x becomes eM11 * x + eM21 * y.
  FT_Matrix m{FromFixed(matrix.eM11), FromFixed(matrix.eM21), FromFixed(matrix.eM12), FromFixed(matrix.eM22)};
  bool transformed = !IsIdentity(matrix);
  if (transformed) FT_Outline_Transform(&slot->outline, &m);
  // The advance is not part of the outline and needs the same transform of its own; a rotation
  // gives it a vertical share.
  FT_Vector advance{slot->advance.x, 0};
  if (transformed) FT_Vector_Transform(&advance, &m);

  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  GLYPHMETRICS gm{};
  bool empty = slot->outline.n_points == 0;
  // Low edges round down and high edges up to whole pixels, so partly covered ones count: xMin -10
  // and xMax 130 give -1 and 3, a width of 4.
  int32_t left = static_cast<int32_t>(box.xMin >> 6), right = static_cast<int32_t>((box.xMax + 63) >> 6);
  int32_t bottom = static_cast<int32_t>(box.yMin >> 6), top = static_cast<int32_t>((box.yMax + 63) >> 6);
  // A blank glyph such as a space still reports a box of 1 by 1 at origin 0, 0.
  gm.gmBlackBoxX = empty ? 1 : static_cast<UINT>(std::max(1, right - left));
  gm.gmBlackBoxY = empty ? 1 : static_cast<UINT>(std::max(1, top - bottom));
  gm.gmptGlyphOrigin = POINT{empty ? 0 : left, empty ? 0 : top};
  // Adding 32, half a pixel, rounds to the nearest: 607 gives 9 and 608 gives 10.
  gm.gmCellIncX = static_cast<SHORT>((advance.x + 32) >> 6);
  gm.gmCellIncY = static_cast<SHORT>((advance.y + 32) >> 6);
  // Filled before the buffer is looked at, so a size query or a too small buffer still delivers
  // the metrics.
  if (metrics != nullptr) *metrics = gm;
  if (format == GGO_METRICS) return 0;

  // Stays empty for a blank glyph, which then answers 0 bytes.
  std::vector<uint8_t> data;
  if (format == GGO_NATIVE) {
    OutlineWriter writer;
    int first = 0;
    for (int c = 0; c < slot->outline.n_contours; ++c) {
      writer.Contour(slot->outline, first, slot->outline.contours[c]);
      // FreeType stores the last point of each contour, so the next one begins right after it.
      first = slot->outline.contours[c] + 1;
    }
    data = std::move(writer.bytes);
  } else if (!empty) {
    // Render into a bitmap of exactly the black box, top row first.
    size_t pitch = mono ? ((gm.gmBlackBoxX + 31) / 32) * 4 : (gm.gmBlackBoxX + 3) & ~3u;
    // Rows are padded to 4 bytes: a width of 10 takes 4 bytes in mono and 12 in gray.
    data.assign(pitch * gm.gmBlackBoxY, 0);
    // Gray coverage of 0..255 is rendered here first and then scaled, 128 becoming 32. Its row
    // length equals that of data, so one index serves both.
    std::vector<uint8_t> canvas(static_cast<size_t>(((gm.gmBlackBoxX + 3) & ~3u)) * gm.gmBlackBoxY, 0);
    FT_Bitmap target{};
    target.rows = gm.gmBlackBoxY;
    target.width = gm.gmBlackBoxX;
    // A positive pitch makes FreeType store the top row first.
    target.pitch = mono ? static_cast<int>(pitch) : static_cast<int>((gm.gmBlackBoxX + 3) & ~3u);
    target.buffer = mono ? data.data() : canvas.data();
    target.num_grays = 256;
    target.pixel_mode = mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY;
    // Moves the lower left corner of the box to 0, 0, where the bitmap begins; whole pixels times
    // 64 are 26.6 units.
    FT_Outline_Translate(&slot->outline, -static_cast<FT_Pos>(left) * 64, -static_cast<FT_Pos>(bottom) * 64);
    FT_Raster_Params params{};
    params.target = &target;
    params.source = &slot->outline;
    params.flags = mono ? 0 : FT_RASTER_FLAG_AA;
    FT_Outline_Render(font.Face().face->glyph->library, &slot->outline, &params);
    if (!mono) {
      // Levels 0..64 as the gray format counts them.
      for (size_t k = 0; k < canvas.size(); ++k) data[k] = static_cast<uint8_t>((canvas[k] * 64 + 127) / 255);
    }
  }
  if (buffer == nullptr || size == 0) return static_cast<DWORD>(data.size());
  // A short buffer fails as a whole; no partial outline or bitmap is copied.
  if (size < data.size()) return GDI_ERROR;
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return static_cast<DWORD>(data.size());
}

// Stores an offset from the start of the metrics record, not an address. It must be taken before
// the append: after a first name of 5 letters at base, the next lies at base + 6.
void PutName(std::vector<uint8_t>& names, UINT& field, const std::string& name, size_t base) {
  field = static_cast<UINT>(base + names.size());
  names.insert(names.end(), name.begin(), name.end());
  names.push_back(0);
}

// Font units to pixels, rounded to the nearest: at 16 pixels per em and 2048 units, 1024 units
// give 8.
LONG Scaled(double units, double scale) { return static_cast<LONG>(std::lround(units * scale)); }

}  // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD size, LPVOID buffer,
                       const MAT2* matrix) {
  // The matrix is required, as it always has been.
  if (matrix == nullptr) return GDI_ERROR;
  return WithDcFont<DWORD>(dc, GDI_ERROR, [&](DeviceContext&, Font& font) {
    return GlyphOutline(font, code, format, metrics, size, buffer, *matrix);
  });
}

UINT GetOutlineTextMetricsA(HDC dc, UINT size, OUTLINETEXTMETRICA* metrics) {
  return WithDcFont<UINT>(dc, 0, [&](DeviceContext&, Font& font) -> UINT {
    FT_Face face = font.FtFace();
    // These tables belong to the face and must not be freed; a null one means the font lacks it,
    // and its fields stay zero.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    double scale = static_cast<double>(font.Ppem()) / face->units_per_EM;
    OUTLINETEXTMETRICA otm{};
    otm.otmTextMetrics = font.Metrics();
    if (os2 != nullptr) {
      std::memcpy(&otm.otmPanoseNumber, os2->panose, sizeof otm.otmPanoseNumber);
      otm.otmfsSelection = os2->fsSelection;
      otm.otmfsType = os2->fsType;
      otm.otmAscent = Scaled(os2->sTypoAscender, scale);
      otm.otmDescent = Scaled(os2->sTypoDescender, scale);
      // Clamped before the cast, as a negative gap would turn into a huge unsigned number.
      otm.otmLineGap = static_cast<UINT>(std::max<LONG>(0, Scaled(os2->sTypoLineGap, scale)));
      otm.otmsCapEmHeight = static_cast<UINT>(std::max<LONG>(0, Scaled(os2->sCapHeight, scale)));
      otm.otmsXHeight = static_cast<UINT>(std::max<LONG>(0, Scaled(os2->sxHeight, scale)));
      otm.otmptSubscriptSize = POINT{Scaled(os2->ySubscriptXSize, scale), Scaled(os2->ySubscriptYSize, scale)};
      otm.otmptSubscriptOffset = POINT{Scaled(os2->ySubscriptXOffset, scale), Scaled(os2->ySubscriptYOffset, scale)};
      otm.otmptSuperscriptSize = POINT{Scaled(os2->ySuperscriptXSize, scale), Scaled(os2->ySuperscriptYSize, scale)};
      otm.otmptSuperscriptOffset = POINT{Scaled(os2->ySuperscriptXOffset, scale), Scaled(os2->ySuperscriptYOffset, scale)};
      // At least one pixel, so the line does not vanish at small sizes.
      otm.otmsStrikeoutSize = static_cast<UINT>(std::max<LONG>(1, Scaled(os2->yStrikeoutSize, scale)));
      otm.otmsStrikeoutPosition = Scaled(os2->yStrikeoutPosition, scale);
    }
    otm.otmsCharSlopeRise = 1;
    otm.otmsCharSlopeRun = 0;
    if (post != nullptr) {
      // The table holds degrees in 16.16 and the metric wants tenths: -786432 is -12 degrees and
      // gives -120.
      otm.otmItalicAngle = static_cast<INT>(std::lround((post->italicAngle / 65536.0) * 10));
      otm.otmsUnderscoreSize = std::max<LONG>(1, Scaled(post->underlineThickness, scale));
      otm.otmsUnderscorePosition = Scaled(post->underlinePosition, scale);
    }
    otm.otmEMSquare = face->units_per_EM;
    // y grows upward here, so the top edge comes from yMax and the bottom from yMin.
    otm.otmrcFontBox = RECT{Scaled(face->bbox.xMin, scale), Scaled(face->bbox.yMax, scale), Scaled(face->bbox.xMax, scale),
                            Scaled(face->bbox.yMin, scale)};
    if (hhea != nullptr) {
      otm.otmMacAscent = Scaled(hhea->Ascender, scale);
      otm.otmMacDescent = Scaled(hhea->Descender, scale);
      otm.otmMacLineGap = static_cast<UINT>(std::max<LONG>(0, Scaled(hhea->Line_Gap, scale)));
    }
    otm.otmusMinimumPPEM = head != nullptr ? head->Lowest_Rec_PPEM : 0;
    std::vector<uint8_t> names;
    const FontFace& f = font.Face();
    std::string full = f.style == "Regular" || f.style == "Book" ? f.family : f.family + " " + f.style;
    PutName(names, otm.otmpFamilyName, f.family, sizeof otm);
    PutName(names, otm.otmpFaceName, full, sizeof otm);
    PutName(names, otm.otmpStyleName, f.style, sizeof otm);
    PutName(names, otm.otmpFullName, full, sizeof otm);
    UINT total = static_cast<UINT>(sizeof otm + names.size());
    otm.otmSize = total;
    if (metrics == nullptr) return total;
    // A buffer of just the record gets the record; the names need the rest.
    if (size < sizeof otm) return 0;
    // Without the names in the buffer their offsets would lead past its end, so they are cleared;
    // otmSize still tells the full size.
    if (size < total) otm.otmpFamilyName = otm.otmpFaceName = otm.otmpStyleName = otm.otmpFullName = 0;
    std::memcpy(metrics, &otm, sizeof otm);
    if (size >= total) std::memcpy(reinterpret_cast<uint8_t*>(metrics) + sizeof otm, names.data(), names.size());
    return size >= total ? total : static_cast<UINT>(sizeof otm);
  });
}

DWORD GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size) {
  return WithDcFont<DWORD>(dc, GDI_ERROR, [&](DeviceContext&, Font& font) -> DWORD {
    FT_Face face = font.FtFace();
    if (!FT_IS_SFNT(face)) return GDI_ERROR;
    // The table name comes as its four bytes in file order.
    FT_ULong tag = table == 0 ? 0
                              : FT_MAKE_TAG(table & 0xFF, (table >> 8) & 0xFF, (table >> 16) & 0xFF, (table >> 24) & 0xFF);
    // With a length of 0 and no buffer FreeType reports the table's length; tag 0 means the whole
    // font file.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return GDI_ERROR;
    // Keeps the unsigned subtraction below from wrapping. An offset equal to the length passes and
    // leaves 0 bytes.
    if (offset > length) return GDI_ERROR;
    FT_ULong available = length - offset;
    if (buffer == nullptr) return static_cast<DWORD>(available);
    // Too large a request is cut, not refused: offset 90 and size 50 in a table of 100 bytes copy
    // 10.
    FT_ULong wanted = std::min<FT_ULong>(available, size);
    std::vector<uint8_t> bytes(length);
    if (FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return GDI_ERROR;
    std::memcpy(buffer, bytes.data() + offset, wanted);
    return static_cast<DWORD>(wanted);
  });
}
