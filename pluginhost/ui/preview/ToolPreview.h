// A small window showing a brush tip or a stroke sample, shrunk by a whole
// factor to fit and centred. The picture is built once per SetTip or
// SetStroke, never while painting.
#pragma once

#include <cstdint>

#include "framework/core/windows/Window.h"
#include "imaging/pixels/Dib.h"

class OutlinePath;

class ToolPreview : public Window {
 public:
  enum State : uint32_t { kTip = 0, kStroke = 1, kEmpty = 2 };

  ToolPreview() = default;
  ~ToolPreview() override;

  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  Status Create(int x, int y, int width, int height, Window* parent, UINT controlId);
  // Over the placeholder's client rectangle with its id; the placeholder stays.
  Status CreateOver(UINT placeholderId, Window* parent);

  // Four u16 channels a pixel, rows from the top. A size that is not
  // positive, too large or cannot be allocated shows the empty state.
  void SetTip(int32_t width, int32_t height, const uint16_t* pixels, BOOL asMask);
  // The stroke of an 18.14 path, the mask's y axis pointing up.
  void SetStroke(int32_t width, int32_t height, const OutlinePath& path);
  void Clear();

  uint32_t GetState() const { return m_state; }
  uint32_t GetScale() const { return m_scale; }
  const RECT& GetDestination() const { return m_destination; }

 private:
  void FreePictures();
  void Fit(int32_t width, int32_t height);
  void Paint(HDC dc);

  uint32_t m_state = kEmpty;
  Dib m_tip;
  HBITMAP m_stroke{};
  uint32_t m_scale = 1;
  RECT m_destination{};
};
