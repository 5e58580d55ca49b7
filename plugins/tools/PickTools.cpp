/*
 * Handles two tools that pick something under the pointer instead of drawing. The shared PickTool
 * handlers call the base class first, then write the status text and the pane, and on release pass
 * the pixel and the button to Act. Each tool supplies its own pane text, hint and host action
 * through the virtual methods. The pane is written just while the button is down, and nothing is
 * carried from one event to the next here.
 */
#include "plugins/tools/PickTools.h"

#include "plugins/tools/ToolPage.h"
#include "plugins/tools/ToolParams.h"
#include "plugins/tools/ToolStatus.h"

namespace {

constexpr uint32_t kFlagCancelled = 0x10000;
constexpr uint32_t kStringEyeDropper = 127;
constexpr uint32_t kStringEyeDropperPane = 128;
constexpr uint32_t kStringZoom = 130;
constexpr uint32_t kStringZoomPane = 131;

// Two values with the starting value 0, used by the eye dropper's page; the zoom tool has no
// values.
void FillPickParams(ParamValue* values) {
  for (int n = 0; n < 2; ++n) FillInt(values[n], 0, -4000, 4000, 0);
}

// The one pixel at a whole-pixel position, as four u16 in pixel order.
bool ReadPixel(IDrawSurface* surface, const POINT& at, uint16_t colour[4]) {
  FilterBlock request;
  // Right and bottom are exclusive, so adding 1 to each gives a block of one pixel.
  request.area = {at.x, at.y, at.x + 1, at.y + 1};
  request.kind = kBlockPixels64;
  request.pixels = colour;
  return surface && SUCCEEDED(surface->ReadBlock(&request));
}

using HintSource = HRESULT (IHostServices::*)(char*, uint32_t);

// Both tools share this and differ in the text and in the host method that supplies the hint,
// which is passed as a member pointer. Without a variant name the status line is blanked, so no
// text from an earlier state stays behind.
void ShowHintText(ToolBase& tool, IHostServices* services, uint32_t textId, HintSource hint) {
  String name;
  if (tool.GetVariantName(&name) != 0) {
    services->ShowStatusText("");
    return;
  }
  // Starts zeroed, so a hint method that writes nothing leaves an empty hint in the text.
  char buffer[260] = {};
  (services->*hint)(buffer, sizeof buffer);
  String text;
  text.Format(LoadToolString(textId).c_str(), name, String(buffer));
  services->ShowStatusText(text.c_str());
}

}  // namespace

uint32_t ReleasedButton(uint32_t flags) {
  // This bit is tested first and wins if both are set.
  if (flags & 0x100000) return 1;
  if (flags & 0x200000) return 2;
  return 0;
}

HRESULT PickTool::MouseDown(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                            uint32_t flags) {
  const HRESULT base = ToolBase::MouseDown(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  // The status text and the pane are separate outputs, so the second call does not overwrite the
  // first.
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  ShowUnderPointer(surface, view, point);
  return S_OK;
}

HRESULT PickTool::MouseMove(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                            uint32_t flags) {
  const HRESULT base = ToolBase::MouseMove(surface, view, point, aux, flags);
  if (FAILED(base)) return base;
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  ShowUnderPointer(surface, view, point);
  return S_OK;
}

HRESULT PickTool::MouseUp(IDrawSurface* surface, ICanvasView* view, const POINT* point, const POINT* aux,
                          uint32_t flags) {
  const HRESULT base = ToolBase::MouseUp(surface, view, point, aux, flags);
  // A cancelled release performs no pick or zoom, and the base result is handed on. The surface is
  // tested here because both versions of Act use it directly.
  if (FAILED(base) || (flags & kFlagCancelled) || surface == nullptr) return base;
  // The action comes before the status update, so the hint is asked for after the host has carried
  // it out.
  Act(surface, point, ReleasedButton(flags), flags);
  UpdateStatus(ServicesOf(surface), view, point, aux, flags);
  return S_OK;
}

// Eye dropper

const ToolDescriptor BMPEyeDropper::kDescriptor = {
    0x100, 3, {87, 0, 0}, 151, {155, 0, 0},
    CursorGroup(123, 123, 123), CursorGroup(123, 123, 123),
    CursorGroup(123, 123, 123), CursorGroup(123, 123, 123),
    4, 0, 2};

ToolPage* BMPEyeDropper::MakePage(IHostUI* site) { return MakeNoSettingsPage(site, &FillPickParams); }

void BMPEyeDropper::ShowUnderPointer(IDrawSurface* surface, ICanvasView* view, const POINT* point) {
  IHostServices* services = ServicesOf(surface);
  if (!buttonDown() || services == nullptr || point == nullptr) return;
  // Zeroed because the result of ReadPixel is not looked at: a read that writes nothing shows up
  // as four zeros.
  uint16_t colour[4] = {};
  ReadPixel(surface, *point, colour);
  char text[260] = {};
  services->FormatColor(text, sizeof text, colour);
  if (view == nullptr) return;
  // The pixel is read at the host's point itself; the mapped point is just for the numbers in the
  // pane.
  const POINT shown = DisplayPoint(view, *point);
  String pane;
  pane.Format(LoadToolString(kStringEyeDropperPane).c_str(), static_cast<int>(shown.x), static_cast<int>(shown.y),
              String(text));
  services->SetStatusPaneText(pane.c_str());
}

// Reads the pixel again at the release point instead of using the colour last shown, so the pick
// matches the place of release. The point must not be null.
void BMPEyeDropper::Act(IDrawSurface* surface, const POINT* point, uint32_t button, uint32_t flags) {
  uint16_t colour[4] = {};
  ReadPixel(surface, *point, colour);
  surface->EyedropperAction(colour, button, flags);
}

HRESULT BMPEyeDropper::UpdateStatus(IHostServices* services, ICanvasView*, const POINT*, const POINT*, uint32_t) {
  if (services) ShowHintText(*this, services, kStringEyeDropper, &IHostServices::GetEyedropperHint);
  return S_OK;
}

// Zoom

const ToolDescriptor BMPZoom::kDescriptor = {
    0x100, 3, {51, 0, 0}, 151, {125, 0, 0},
    CursorGroup(119, 119, 119), CursorGroup(119, 119, 119),
    CursorGroup(119, 119, 119), CursorGroup(119, 119, 119),
    4, 0, 0};

// There are no values to fill, hence no fill function, just as the constructor passes no value
// array.
ToolPage* BMPZoom::MakePage(IHostUI* site) { return MakeNoSettingsPage(site, nullptr); }

void BMPZoom::ShowUnderPointer(IDrawSurface* surface, ICanvasView* view, const POINT* point) {
  IHostServices* services = ServicesOf(surface);
  if (!buttonDown() || services == nullptr || view == nullptr || point == nullptr) return;
  // Stays at 1.0, shown as 100, if the view writes no zoom.
  double zoom = 1.0;
  view->GetZoom(&zoom);
  const POINT shown = DisplayPoint(view, *point);
  String pane;
  // The percentage is cut to a whole number: a zoom of 1.5 shows 150 and one of 0.333 shows 33.
  pane.Format(LoadToolString(kStringZoomPane).c_str(), static_cast<int>(shown.x), static_cast<int>(shown.y),
              static_cast<int>(zoom * 100));
  services->SetStatusPaneText(pane.c_str());
}

// Passes the point on as it came, without mapping it for display.
void BMPZoom::Act(IDrawSurface* surface, const POINT* point, uint32_t button, uint32_t flags) {
  surface->ZoomAction(point, button, flags);
}

HRESULT BMPZoom::UpdateStatus(IHostServices* services, ICanvasView*, const POINT*, const POINT*, uint32_t) {
  if (services) ShowHintText(*this, services, kStringZoom, &IHostServices::GetZoomHint);
  return S_OK;
}
