// Services only the host has: colour spaces, outline paths, the status bar
// and the hint texts of the built-in tools.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "pluginhost/contract/HostHandles.h"

class IHostServices {
 public:
  virtual HRESULT RgbToHsl(uint16_t hsla[4], const uint16_t rgba[4]) = 0;
  virtual HRESULT HslToRgb(uint16_t rgba[4], const uint16_t hsla[4]) = 0;
  virtual HRESULT CreatePath(PathHandle* path) = 0;
  virtual HRESULT DeletePath(PathHandle* path) = 0;
  virtual HRESULT ClearPath(PathHandle* path) = 0;
  virtual HRESULT AddLine(PathHandle* path, const POINT* from, const POINT* to) = 0;
  virtual HRESULT AddBezier(PathHandle* path, const POINT* start, const POINT* control1, const POINT* control2,
                            const POINT* end) = 0;
  virtual HRESULT OffsetPath(PathHandle* path, const POINT* offset) = 0;
  // 0 while a segment is returned, 1 once the path is exhausted; cursor starts at 0.
  virtual HRESULT NextPathSegment(PathHandle* path, uint32_t* cursor, POINT* from, POINT* to) = 0;
  virtual HRESULT GetPathSegmentCount(PathHandle* path, uint32_t* count) = 0;
  virtual HRESULT ShowStatusText(const char* text) = 0;
  virtual HRESULT SetStatusPaneText(const char* text) = 0;
  virtual HRESULT FormatColor(char* buffer, uint32_t size, const uint16_t rgba[4]) = 0;
  virtual HRESULT GetEyedropperHint(char* buffer, uint32_t size) = 0;
  virtual HRESULT GetZoomHint(char* buffer, uint32_t size) = 0;
  virtual HRESULT GetSelectionHint(char* buffer, uint32_t size) = 0;
};
