// The one implementation of IHostServices, a virtual base of every host
// object handed to plug-ins. It keeps no state of its own: the status bar and
// frame it acts on are the program's, installed once at start-up; the
// display and tool preferences are read from the frame settings.
#pragma once

#include <cstdint>

#include "pluginhost/contract/IHostServices.h"

class FrameBitmaps;
class HostFrame;
class String;
class UIThreadQueue;

// What the services act on; each part may be null (its services then fail).
struct HostServicesSite {
  HostFrame* frame = nullptr;
  UIThreadQueue* uiThread = nullptr;
  // The frame's small button bitmaps, for the windows that show them.
  const FrameBitmaps* bitmaps = nullptr;
};

class HostServicesBase : public virtual IHostServices {
 public:
  static constexpr uint32_t kStringSelectionHint = 5407;
  static constexpr uint32_t kStringEyedropperMenuHint = 5495;
  static constexpr uint32_t kStringZoomMenuHint = 5496;

  static void Install(const HostServicesSite& site);
  static const HostServicesSite& Site();

  // The text cut to the buffer and always terminated; E_INVALIDARG for no
  // buffer or size 0, which has no room for the terminator.
  static HRESULT CopyText(char* buffer, uint32_t size, const char* text);

  HRESULT RgbToHsl(uint16_t hsla[4], const uint16_t rgba[4]) override;
  HRESULT HslToRgb(uint16_t rgba[4], const uint16_t hsla[4]) override;
  HRESULT CreatePath(PathHandle* path) override;
  HRESULT DeletePath(PathHandle* path) override;
  HRESULT ClearPath(PathHandle* path) override;
  HRESULT AddLine(PathHandle* path, const POINT* from, const POINT* to) override;
  HRESULT AddBezier(PathHandle* path, const POINT* start, const POINT* control1, const POINT* control2,
                    const POINT* end) override;
  HRESULT OffsetPath(PathHandle* path, const POINT* offset) override;
  HRESULT NextPathSegment(PathHandle* path, uint32_t* cursor, POINT* from, POINT* to) override;
  HRESULT GetPathSegmentCount(PathHandle* path, uint32_t* count) override;
  // From an operation thread the texts are posted to the user-interface thread in order.
  HRESULT ShowStatusText(const char* text) override;
  HRESULT SetStatusPaneText(const char* text) override;
  HRESULT FormatColor(char* buffer, uint32_t size, const uint16_t rgba[4]) override;
  HRESULT GetEyedropperHint(char* buffer, uint32_t size) override;
  HRESULT GetZoomHint(char* buffer, uint32_t size) override;
  HRESULT GetSelectionHint(char* buffer, uint32_t size) override;

  virtual ~HostServicesBase() = default;

 private:
  static HRESULT HintOf(char* buffer, uint32_t size, bool opensMenu, uint32_t menuString,
                        void (HostFrame::*describe)(String&));
};
