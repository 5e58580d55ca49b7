/*
 * Implements host services that plug-ins call: colour conversion, path building, status texts and
 * tool hints. All objects share the site set by Install; status texts and hints need its frame and
 * return E_FAIL without one, so Install has to come first. A path lives behind the caller's handle
 * from CreatePath to DeletePath. Formatted colours and hints leave through CopyText, which cuts
 * them to the caller's buffer.
 */
#include "pluginhost/host/HostServicesBase.h"

#include <cstring>
#include <new>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "framework/core/base/String.h"
#include "imaging/document/OutlinePath.h"
#include "imaging/pixels/ColorValue.h"
#include "platform/errors.h"
#include "pluginhost/host/ColorText.h"
#include "pluginhost/host/HostFrame.h"
#include "pluginhost/host/UIThreadQueue.h"

namespace {

// Replaced as a whole by Install. Its frame and uiThread can be null, and the code below tests for
// both.
HostServicesSite g_site;

// Plug-ins get HRESULTs, not Status values; apart from lack of memory, each path failure becomes
// E_FAIL.
HRESULT PathResult(Status status) {
  if (status == kStatusOk) return S_OK;
  return status == kStatusOutOfMemory ? E_OUTOFMEMORY : E_FAIL;
}

HRESULT ConvertColor(uint16_t out[4], const uint16_t in[4], ColorType from, ColorType to) {
  if (!out || !in) return E_INVALIDARG;
  ColorValue converted;
  ColorValue::From64(in, from).To64(converted, to);
  converted.Channels64(out);
  return S_OK;
}

// A status text reaches the frame on its own thread; the text is copied for the trip.
HRESULT PostToFrame(const char* text, void (HostFrame::*show)(const char*)) {
  if (!text) return E_INVALIDARG;
  HostFrame* frame = g_site.frame;
  if (!frame) return E_FAIL;
  // Without a queue the frame is called directly on the caller's thread.
  if (!g_site.uiThread) {
    (frame->*show)(text);
    return S_OK;
  }
  // The lambda owns its string, so the caller may reuse the buffer at once. The frame pointer is
  // taken as it is now: a later Install does not redirect this text, and the frame must still
  // exist when the lambda runs.
  g_site.uiThread->Run([frame, show, copy = std::string(text)] { (frame->*show)(copy.c_str()); });
  return S_OK;
}

}  // namespace

void HostServicesBase::Install(const HostServicesSite& site) { g_site = site; }

const HostServicesSite& HostServicesBase::Site() { return g_site; }

HRESULT HostServicesBase::CopyText(char* buffer, uint32_t size, const char* text) {
  if (!buffer || size == 0) return E_INVALIDARG;
  const size_t length = std::strlen(text);
  // One byte is kept for the terminator: "Layer" in a buffer of 4 becomes "Lay" and a zero. Size 0
  // is refused above because size - 1 would wrap. A shortened text still returns S_OK.
  const size_t kept = std::min<size_t>(length, size - 1);
  std::memcpy(buffer, text, kept);
  buffer[kept] = 0;
  return S_OK;
}

HRESULT HostServicesBase::RgbToHsl(uint16_t hsla[4], const uint16_t rgba[4]) {
  return ConvertColor(hsla, rgba, ColorType::Rgba16, ColorType::Hsla16);
}

HRESULT HostServicesBase::HslToRgb(uint16_t rgba[4], const uint16_t hsla[4]) {
  return ConvertColor(rgba, hsla, ColorType::Hsla16, ColorType::Rgba16);
}

// The nothrow form reports a failed allocation as null. The handle's previous value is overwritten
// without being deleted, so a live path must be deleted first.
HRESULT HostServicesBase::CreatePath(PathHandle* path) {
  if (!path) return E_INVALIDARG;
  *path = new (std::nothrow) OutlinePath;
  return *path ? S_OK : E_OUTOFMEMORY;
}

HRESULT HostServicesBase::DeletePath(PathHandle* path) {
  if (!path) return E_INVALIDARG;
  // Deleting null does nothing, and the handle is set to null afterwards, so a second call on the
  // same handle does no harm.
  delete *path;
  *path = nullptr;
  return S_OK;
}

HRESULT HostServicesBase::ClearPath(PathHandle* path) {
  if (!path || !*path) return E_INVALIDARG;
  (*path)->Points().Clear();
  return S_OK;
}

HRESULT HostServicesBase::AddLine(PathHandle* path, const POINT* from, const POINT* to) {
  if (!path || !*path || !from || !to) return E_INVALIDARG;
  return PathResult((*path)->AddLine(from->x, from->y, to->x, to->y));
}

HRESULT HostServicesBase::AddBezier(PathHandle* path, const POINT* start, const POINT* control1,
                                    const POINT* control2, const POINT* end) {
  if (!path || !*path || !start || !control1 || !control2 || !end) return E_INVALIDARG;
  return PathResult((*path)->AddBezier(start->x, start->y, control1->x, control1->y, control2->x, control2->y,
                                       end->x, end->y));
}

HRESULT HostServicesBase::OffsetPath(PathHandle* path, const POINT* offset) {
  if (!path || !*path || !offset) return E_INVALIDARG;
  (*path)->Offset(offset->x, offset->y);
  return S_OK;
}

HRESULT HostServicesBase::NextPathSegment(PathHandle* path, uint32_t* cursor, POINT* from, POINT* to) {
  if (!path || !*path || !cursor || !from || !to) return E_INVALIDARG;
  int32_t x0, y0, x1, y1;
  // S_FALSE passes the SUCCEEDED test, so a loop over the segments has to compare with S_OK. The
  // two points keep their old values in that case.
  if ((*path)->NextFlatSegment(*cursor, x0, y0, x1, y1) != kStatusOk) return S_FALSE;
  *from = {x0, y0};
  *to = {x1, y1};
  return S_OK;
}

HRESULT HostServicesBase::GetPathSegmentCount(PathHandle* path, uint32_t* count) {
  if (!path || !*path || !count) return E_FAIL;
  *count = (*path)->CountSegments();
  return S_OK;
}

HRESULT HostServicesBase::ShowStatusText(const char* text) { return PostToFrame(text, &HostFrame::ShowStatusMessage); }

HRESULT HostServicesBase::SetStatusPaneText(const char* text) {
  return PostToFrame(text, &HostFrame::SetToolInfoText);
}

HRESULT HostServicesBase::FormatColor(char* buffer, uint32_t size, const uint16_t rgba[4]) {
  if (!buffer || size == 0 || !rgba) return E_INVALIDARG;
  const FrameSettings& settings = Preferences();
  const ColorValue color = ColorValue::From64(rgba, ColorType::Rgba16);
  String text;
  // The display type serves as the model and the display format as the number style. An unknown
  // model is no error here: it yields an empty text and S_OK.
  if (FormatColorText(&color, text, settings.Colors_Display_Type, settings.Colors_Display_Format,
                      static_cast<int>(settings.Colors_Display_DecimalPlaces)) != kStatusOk) {
    return E_FAIL;
  }
  return CopyText(buffer, size, text);
}

// Shared by the eyedropper and zoom hints. A tool whose right button opens its menu gets a fixed
// resource string; otherwise the frame describes the current bindings. The frame is required in
// both cases, even though the resource string does not use it.
HRESULT HostServicesBase::HintOf(char* buffer, uint32_t size, bool opensMenu, uint32_t menuString,
                                 void (HostFrame::*describe)(String&)) {
  if (!buffer || size == 0) return E_INVALIDARG;
  HostFrame* frame = g_site.frame;
  if (!frame) return E_FAIL;
  String text;
  if (opensMenu) {
    text.LoadString(menuString);
  } else {
    (frame->*describe)(text);
  }
  return CopyText(buffer, size, text);
}

HRESULT HostServicesBase::GetEyedropperHint(char* buffer, uint32_t size) {
  return HintOf(buffer, size, Preferences().Eyedropper_ContextOnRightClick != 0, kStringEyedropperMenuHint,
                &HostFrame::DescribeEyedropperBindings);
}

HRESULT HostServicesBase::GetZoomHint(char* buffer, uint32_t size) {
  return HintOf(buffer, size, Preferences().ZoomTool_ContextOnRightClick != 0, kStringZoomMenuHint,
                &HostFrame::DescribeZoomBindings);
}

HRESULT HostServicesBase::GetSelectionHint(char* buffer, uint32_t size) {
  if (!buffer || size == 0) return E_INVALIDARG;
  HostFrame* frame = g_site.frame;
  if (!frame) return E_FAIL;
  String format, add, subtract, text;
  format.LoadString(kStringSelectionHint);
  frame->SelectionAddKeysName(add);
  frame->SelectionSubtractKeysName(subtract);
  // The resource string must take the add keys first and the subtract keys second.
  text.Format(format, add, subtract);
  return CopyText(buffer, size, text);
}
