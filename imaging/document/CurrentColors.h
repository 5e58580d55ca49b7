// The program's drawing colours: outline and fill, the background of the
// active document, and which of the three is current. Changes go through
// the host's command processor, which calls back to store them.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/pixels/ColorValue.h"
#include "platform/types.h"

class DocData;

class CurColorListener {
 public:
  virtual ~CurColorListener() = default;
  // which: 0 outline, 1 fill, 2 background.
  virtual void OnCurrentColorChanged(const ColorValue&, uint32_t) {}
};

// What the colours need of the layers above: the command processor, the
// main frame's filters and colour bar, the active document and the
// preferences.
class CurrentColorsHost {
 public:
  virtual ~CurrentColorsHost() = default;
  // Runs command 261, 262 or 263 carrying the colour.
  virtual void ExecuteColorCommand(uint32_t command, const ColorValue& color) = 0;
  // Makes the solid colour filter the current outline (0) or fill (1) filter.
  virtual void SelectSolidFilter(uint32_t which) = 0;
  // The current content of the active bitmap or animation document, or null.
  virtual DocData* ActiveContent() = 0;
  virtual void UpdateColorWells() = 0;
  virtual void SaveColors(const ColorValue& outline, const ColorValue& fill, uint32_t mode) = 0;
};

class CurrentColors {
 public:
  static constexpr uint32_t kOutline = 0;
  static constexpr uint32_t kFill = 1;
  static constexpr uint32_t kBackground = 2;
  static constexpr uint32_t kCmdOutline = 261;
  static constexpr uint32_t kCmdFill = 262;
  static constexpr uint32_t kCmdBackground = 263;
  // Sent, without parameters, to the registered colour swatches.
  static constexpr UINT kMsgColorsChanged = 2388;

  // The colours come from the preferences as 16-bit values.
  CurrentColors(CurrentColorsHost& host, const ColorValue& outline, const ColorValue& fill, uint32_t mode);
  // Hands the colours back to the preferences.
  ~CurrentColors();

  void SetOutline(const ColorValue& color, bool makeCurrent);
  void SetFill(const ColorValue& color, bool makeCurrent);
  void SetBackground(const ColorValue& color, bool makeCurrent);
  void SetColor(const ColorValue& color, uint32_t which, bool makeCurrent);
  void SetCurrent(const ColorValue& color) { SetColor(color, m_mode, true); }
  // The command handlers' side: store without notifying.
  void StoreOutline(const ColorValue& color) { m_outline = color; }
  void StoreFill(const ColorValue& color) { m_fill = color; }
  DocData* StoreBackground(const ColorValue& color);
  ColorValue GetBackground();
  const ColorValue& Outline() const { return m_outline; }
  const ColorValue& Fill() const { return m_fill; }
  uint32_t Mode() const { return m_mode; }
  void SetMode(uint32_t mode);
  void Notify();
  // Every colour once, the current mode last.
  void NotifyAllModes();
  void CycleMode(bool backwards);
  void AddListener(CurColorListener* listener) { m_listeners.push_back(listener); }
  // Every registration of the listener goes; a listener must go before it dies.
  void RemoveListener(CurColorListener* listener) { std::erase(m_listeners, listener); }
  void RegisterWindow(HWND window) { m_windows.push_back(window); }
  // Removes the first registration of the window; an absent one is ignored.
  void UnregisterWindow(HWND window);
  // Sends kMsgColorsChanged to every registered window, in order, and waits
  // for each.
  void BroadcastChanged() const;

 private:
  ColorValue ColorOf(uint32_t mode);
  void NotifyOf(uint32_t mode);
  // After a setter: the colour set under its own mode, then the current one.
  void NotifySet(uint32_t which);

  CurrentColorsHost& m_host;
  ColorValue m_outline;
  ColorValue m_fill;
  std::vector<CurColorListener*> m_listeners;
  uint32_t m_mode;
  std::vector<HWND> m_windows;
};
