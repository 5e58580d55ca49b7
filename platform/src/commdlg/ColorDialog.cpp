// The colour dialog: a grid of basic colours, the custom colours, the
// spectrum of hue and saturation with its luminosity bar, and the current
// colour by its red, green and blue.
#include <algorithm>
#include <array>
#include <string>

#include "commdlg/CommonDialogError.h"
#include "dialogs/TemplateWriter.h"
#include "platform/gdi.h"

namespace platform {
namespace {

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
constexpr int kCustomCount = kColumns * kCustomRows;
// Cells in dialog units, from the dialog's top left.
constexpr int kCellLeft = 7;
constexpr int kBasicTop = 16;
constexpr int kCustomTop = 96;
constexpr int kCellWidth = 14;
constexpr int kCellHeight = 11;
// The current colour, beside the grid.
constexpr RECT kSample{130, 16, 223, 60};
// Hue runs across the spectrum and saturation up it, at middle luminosity;
// the bar beside it runs the current hue and saturation from white to black.
constexpr RECT kSpectrum{232, 16, 312, 86};
constexpr RECT kLumBar{318, 16, 326, 86};
// Hue, saturation and luminosity count to 240.
constexpr int kHslRange = 240;

// Row by row from the top left, eight to a row; CellColor indexes it by cell number.
constexpr std::array<COLORREF, kColumns* kBasicRows> kBasicColors = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

struct Hsl {
  int hue = 0;
  int sat = 0;
  int lum = 0;
};

// One channel of the colour for a hue position t, where 1 is a full turn. A single wrap each way
// is enough, since ToRgb passes a hue from 0 to 1 moved by at most a third.
double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

// Full red as a trace: hue 0, sat 240, lum 120 give l 0.5 and s 1, so q is 1 and p is 0. The red
// channel at a third of a turn gets q, green and blue get p, and the result is RGB(255, 0, 0).
COLORREF ToRgb(const Hsl& hsl) {
  double l = hsl.lum / double{kHslRange};
  double s = hsl.sat / double{kHslRange};
  double h = hsl.hue / double{kHslRange};
  auto byte = [](double v) { return static_cast<BYTE>(std::clamp(static_cast<int>(v * 255 + 0.5), 0, 255)); };
  if (hsl.sat == 0) return RGB(byte(l), byte(l), byte(l));
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double p = 2 * l - q;
  return RGB(byte(HueChannel(p, q, h + 1.0 / 3)), byte(HueChannel(p, q, h)), byte(HueChannel(p, q, h - 1.0 / 3)));
}

// The reverse of ToRgb, rounded to whole steps, so a round trip can shift a colour slightly.
// RGB(0, 255, 0) gives hue 80, sat 240 and lum 120.
Hsl ToHsl(COLORREF color) {
  double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0, b = GetBValue(color) / 255.0;
  double high = std::max({r, g, b}), low = std::min({r, g, b});
  double l = (high + low) / 2;
  auto scaled = [](double v) { return static_cast<int>(v * kHslRange + 0.5); };
  Hsl hsl;
  hsl.lum = scaled(l);
  // Greys have no hue; leaving here also avoids a division by zero below.
  if (high == low) return hsl;
  double d = high - low;
  hsl.sat = scaled(l > 0.5 ? d / (2 - high - low) : d / (high + low));
  // The strongest channel picks the sector of the hue circle. Adding 6 keeps reds that lean to
  // blue positive: RGB(255, 0, 128) comes to about 5.5 of 6, which is hue 220.
  double h = high == r ? (g - b) / d + (g < b ? 6 : 0) : high == g ? (b - r) / d + 2 : (r - g) / d + 4;
  // Rounding can reach 240, which is the same hue as 0: RGB(255, 0, 1) lands there.
  hsl.hue = scaled(h / 6) % kHslRange;
  return hsl;
}

struct ColorDialog {
  CHOOSECOLORA* choose;
  COLORREF current;
  // Computed from current, which must therefore stay declared before it: members are initialized
  // in order of declaration.
  Hsl hsl = ToHsl(current);
  std::array<COLORREF, kCustomCount> custom{};
  // The custom cell that the next added colour goes into, from 0 to 15.
  int nextCustom = 0;
  // Set while ShowCurrent fills the number fields, so that ReadChannels ignores the changes.
  bool updating = false;
};

ColorDialog* StateOf(HWND dialog) { return reinterpret_cast<ColorDialog*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// A cell's rectangle in pixels: basic cells first, then the custom ones.
RECT CellRect(HWND dialog, int cell) {
  // Cells 0 to 47 are basic and 48 to 63 custom. Cell 50 is custom index 2, so its left is 7 + 2 *
  // 14 = 35 and its top 96.
  bool custom = cell >= static_cast<int>(kBasicColors.size());
  int index = custom ? cell - static_cast<int>(kBasicColors.size()) : cell;
  int top = (custom ? kCustomTop : kBasicTop) + (index / kColumns) * kCellHeight;
  int left = kCellLeft + (index % kColumns) * kCellWidth;
  // One unit off each side leaves a gap between neighbours, where Paint puts the focus frame.
  RECT rect{left + 1, top + 1, left + kCellWidth - 1, top + kCellHeight - 1};
  MapDialogRect(dialog, &rect);
  return rect;
}

COLORREF CellColor(const ColorDialog& state, int cell) {
  int basic = static_cast<int>(kBasicColors.size());
  return cell < basic ? kBasicColors[static_cast<size_t>(cell)] : state.custom[static_cast<size_t>(cell - basic)];
}

RECT PixelRect(HWND dialog, RECT units) {
  MapDialogRect(dialog, &units);
  return units;
}

// How far a point lies along a span of pixels, from 0 at `first` to the
// range at `last`.
int Along(LONG at, LONG first, LONG last, int range) {
  // A span of a single pixel would divide by zero.
  if (last == first) return 0;
  return static_cast<int>((at - first) * range / (last - first));
}

// The last pixel is right - 1, as a RECT leaves out its right and bottom edges. Hue stops at 239
// because 240 would be red again, and y is turned round so that the bottom row has saturation 0.
Hsl SpectrumAt(const RECT& field, POINT point, int lum) {
  return Hsl{Along(point.x, field.left, field.right - 1, kHslRange - 1),
             Along(field.bottom - 1 - point.y, 0, field.bottom - 1 - field.top, kHslRange), lum};
}

// Writes the current colour into the three fields and repaints. keepHsl is for a colour that was
// picked as hue, saturation and luminosity: at luminosity 0 the colour is plain black, and working
// back from it would lose the hue and saturation the user had chosen.
void ShowCurrent(HWND dialog, bool keepHsl = false) {
  ColorDialog& state = *StateOf(dialog);
  if (!keepHsl) state.hsl = ToHsl(state.current);
  // Each SetDlgItemInt sends EN_CHANGE before it returns. Without the flag ReadChannels would mix
  // the first new channel with two old ones and overwrite the current colour.
  state.updating = true;
  SetDlgItemInt(dialog, kColorRedControl, GetRValue(state.current), FALSE);
  SetDlgItemInt(dialog, kColorGreenControl, GetGValue(state.current), FALSE);
  SetDlgItemInt(dialog, kColorBlueControl, GetBValue(state.current), FALSE);
  state.updating = false;
  InvalidateRect(dialog, nullptr, TRUE);
}

// Draws everything that is not a control: the cells, the sample, the spectrum and the bar. It
// reads the state and changes none of it.
void Paint(HWND dialog) {
  ColorDialog& state = *StateOf(dialog);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  int cells = static_cast<int>(kBasicColors.size()) + kCustomCount;
  for (int cell = 0; cell < cells; ++cell) {
    RECT rect = CellRect(dialog, cell);
    RECT edge = rect;
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill does not cover the
    // border.
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    HBRUSH brush = CreateSolidBrush(CellColor(state, cell));
    FillRect(dc, &edge, brush);
    DeleteObject(brush);
    // The frame goes by colour and not by cell, so several cells holding the same colour are
    // framed together.
    if (CellColor(state, cell) == state.current) {
      InflateRect(&rect, 1, 1);
      DrawFocusRect(dc, &rect);
    }
  }
  RECT sample = kSample;
  MapDialogRect(dialog, &sample);
  DrawEdge(dc, &sample, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH brush = CreateSolidBrush(state.current);
  FillRect(dc, &sample, brush);
  DeleteObject(brush);
  RECT field = PixelRect(dialog, kSpectrum);
  for (LONG y = field.top; y < field.bottom; ++y) {
    // The spectrum is drawn at luminosity 120 whatever the current one is, so it looks the same
    // for every colour.
    for (LONG x = field.left; x < field.right; ++x) SetPixel(dc, x, y, ToRgb(SpectrumAt(field, POINT{x, y}, kHslRange / 2)));
  }
  RECT bar = PixelRect(dialog, kLumBar);
  for (LONG y = bar.top; y < bar.bottom; ++y) {
    // A copy, since the loop runs through all luminosities and the state must keep its own.
    Hsl shade = state.hsl;
    shade.lum = Along(bar.bottom - 1 - y, 0, bar.bottom - 1 - bar.top, kHslRange);
    RECT row{bar.left, y, bar.right, y + 1};
    HBRUSH rowBrush = CreateSolidBrush(ToRgb(shade));
    FillRect(dc, &row, rowBrush);
    DeleteObject(rowBrush);
  }
  EndPaint(dialog, &paint);
}

// Takes a click in the spectrum or on the bar first, then looks for a cell; a click elsewhere
// changes nothing. The rectangles come from the same helpers as in Paint, so what is drawn and
// what is hit agree.
void Click(HWND dialog, POINT point) {
  ColorDialog& state = *StateOf(dialog);
  RECT field = PixelRect(dialog, kSpectrum);
  RECT bar = PixelRect(dialog, kLumBar);
  if (PtInRect(&field, point) || PtInRect(&bar, point)) {
    if (PtInRect(&field, point)) {
      // The spectrum sets hue and saturation and keeps the luminosity; the bar below does the
      // opposite.
      state.hsl = SpectrumAt(field, point, state.hsl.lum);
    } else {
      state.hsl.lum = Along(bar.bottom - 1 - point.y, 0, bar.bottom - 1 - bar.top, kHslRange);
    }
    state.current = ToRgb(state.hsl);
    ShowCurrent(dialog, true);
    return;
  }
  int cells = static_cast<int>(kBasicColors.size()) + kCustomCount;
  for (int cell = 0; cell < cells; ++cell) {
    RECT rect = CellRect(dialog, cell);
    if (!PtInRect(&rect, point)) continue;
    state.current = CellColor(state, cell);
    // Clicking a custom cell also makes it the target of the next Add to Custom Colors.
    if (cell >= static_cast<int>(kBasicColors.size())) state.nextCustom = cell - static_cast<int>(kBasicColors.size());
    ShowCurrent(dialog);
    return;
  }
}

// Takes the colour over from the typed numbers. It repaints without ShowCurrent, which would
// rewrite the field while the user is typing in it.
void ReadChannels(HWND dialog) {
  ColorDialog& state = *StateOf(dialog);
  if (state.updating) return;
  auto channel = [dialog](int id) {
    // An empty field reads as 0, and anything above 255 counts as 255.
    return static_cast<BYTE>(std::min<UINT>(GetDlgItemInt(dialog, id, nullptr, FALSE), 255));
  };
  state.current = RGB(channel(kColorRedControl), channel(kColorGreenControl), channel(kColorBlueControl));
  state.hsl = ToHsl(state.current);
  InvalidateRect(dialog, nullptr, TRUE);
}

INT_PTR CALLBACK ColorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // Must come first, since ShowCurrent finds the state through this slot.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      ShowCurrent(dialog);
      return TRUE;
    case WM_PAINT:
      Paint(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      Click(dialog, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return TRUE;
    case WM_COMMAND: {
      ColorDialog& state = *StateOf(dialog);
      WORD id = LOWORD(wParam);
      if (id == IDOK) {
        // The caller's structure is written on OK alone, so Cancel also drops custom colours added
        // in this run.
        state.choose->rgbResult = state.current;
        if (state.choose->lpCustColors != nullptr) {
          std::copy(state.custom.begin(), state.custom.end(), state.choose->lpCustColors);
        }
        EndDialog(dialog, TRUE);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, FALSE);
      } else if (id == kColorAddControl) {
        state.custom[static_cast<size_t>(state.nextCustom)] = state.current;
        // After cell 15 the next colour goes into cell 0 again.
        state.nextCustom = (state.nextCustom + 1) % kCustomCount;
        InvalidateRect(dialog, nullptr, TRUE);
      } else if ((id == kColorRedControl || id == kColorGreenControl || id == kColorBlueControl) &&
                 HIWORD(wParam) == EN_CHANGE) {
        ReadChannels(dialog);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Lays out the controls around what Paint draws. The basic cells take units 16 to 82 and the
// custom ones 96 to 118, so the second label sits at 86 and the buttons start at 120; moving one
// means moving the other.
void WriteTemplate(TemplateWriter& writer) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_3DLOOK;
  // The 11 matches the eleven Item calls below and has to follow when a control is added.
  writer.Header(style, 11, 333, 140, "Color");
  writer.Item(kChild, RECT{7, 6, 120, 14}, 0xFFFF, kStaticAtom, "&Basic colors:");
  writer.Item(kChild, RECT{7, 86, 120, 94}, 0xFFFF, kStaticAtom, "&Custom colors:");
  writer.Item(kChild, RECT{130, 66, 160, 74}, 0xFFFF, kStaticAtom, "&Red:");
  writer.Item(kChild | WS_TABSTOP, RECT{165, 64, 195, 76}, kColorRedControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{130, 82, 160, 90}, 0xFFFF, kStaticAtom, "&Green:");
  writer.Item(kChild | WS_TABSTOP, RECT{165, 80, 195, 92}, kColorGreenControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild, RECT{130, 98, 160, 106}, 0xFFFF, kStaticAtom, "Bl&ue:");
  writer.Item(kChild | WS_TABSTOP, RECT{165, 96, 195, 108}, kColorBlueControl, kEditAtom, "", WS_EX_CLIENTEDGE);
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{130, 114, 223, 128}, kColorAddControl, kButtonAtom,
              "&Add to Custom Colors");
  writer.Item(kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{7, 120, 57, 134}, IDOK, kButtonAtom, "OK");
  writer.Item(kChild | WS_TABSTOP | BS_PUSHBUTTON, RECT{63, 120, 113, 134}, IDCANCEL, kButtonAtom, "Cancel");
}

}  // namespace
}  // namespace platform

BOOL ChooseColorA(CHOOSECOLORA* choose) {
  using namespace platform;
  // Cleared at the start, so that a cancelled dialog answers FALSE with error 0.
  SetCommonDialogError(0);
  if (choose == nullptr || choose->lStructSize != sizeof(CHOOSECOLORA)) {
    SetCommonDialogError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  // Without CC_RGBINIT the dialog starts at black. The members not listed here take their default
  // initializers, hsl among them.
  ColorDialog state{choose, (choose->Flags & CC_RGBINIT) != 0 ? choose->rgbResult : RGB(0, 0, 0)};
  // The caller's array must hold 16 colours; without one the custom cells start black.
  if (choose->lpCustColors != nullptr) std::copy_n(choose->lpCustColors, kCustomCount, state.custom.begin());
  TemplateWriter writer;
  WriteTemplate(writer);
  INT_PTR result =
      DialogBoxIndirectParamA(nullptr, writer.Data(), choose->hwndOwner, ColorProc, reinterpret_cast<LPARAM>(&state));
  // A negative result means the dialog could not be run, as opposed to being cancelled.
  if (result < 0) SetCommonDialogError(CDERR_DIALOGFAILURE);
  return result == TRUE ? TRUE : FALSE;
}
