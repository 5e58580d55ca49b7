// The Current Colors bar: a small dockable bar with the outline, fill and
// background wells, the current mode's well marked. Over the outline and fill
// wells it shows the current colour filter's icon whenever that filter is not
// the solid colour filter, so it always shows what a tool draws with. It
// listens to the current colours.
#pragma once

#include <cstdint>

#include "framework/controls/buttons/MenuButton.h"
#include "framework/controls/docking/PDockWin.h"
#include "framework/controls/small/StaticImageCtl.h"
#include "imaging/document/CurrentColors.h"
#include "pluginhost/ui/colors/CtlSwatch.h"

class DocData;

// What the bar needs of the main frame.
class CurColorsBarHost {
 public:
  virtual CurrentColors& Colors() = 0;
  // which 0 outline, 1 fill: 0 no filter, 1 the solid colour filter, 2 another.
  virtual uint32_t FilterState(uint32_t which) = 0;
  // The current filter's bitmap (the caller deletes it; null: none); false
  // when the filter does not report its categories.
  virtual bool FilterBitmap(uint32_t which, HBITMAP* bitmap) = 0;
  // Makes the solid colour filter the outline (0) or fill (1) filter.
  virtual void SelectSolidFilter(uint32_t which) = 0;
  // The active bitmap or animation document's content; null without one.
  virtual DocData* ActiveContent() = 0;

 protected:
  ~CurColorsBarHost() = default;
};

class CurColorsBar : public PDockWin, public CurColorListener {
 public:
  static constexpr UINT kTemplate = 136;
  static constexpr UINT kTitle = 5235;
  static constexpr int kRowHeight = 26;
  enum Control : UINT {
    kOutlineWell = 1038,
    kFillWell = 1040,
    kBackgroundWell = 1046,
    kOutlineIcon = 1290,
    kFillIcon = 1291,
    kOutlineLabel = 1048,
    kFillLabel = 1042,
    kBackgroundLabel = 1044,
    kOutlineSeparator = 5236,
    kFillSeparator = 1149,
  };

  explicit CurColorsBar(CurColorsBarHost& host) : m_host(host) {}

  Status Create(BOOL show, int x, int y, uint32_t site);
  void UpdateWells();
  void UpdateOutlineIcon() { UpdateIcon(0); }
  void UpdateFillIcon() { UpdateIcon(1); }
  void OnCurrentColorChanged(const ColorValue& color, uint32_t which) override;

  CtlSwatch& Well(uint32_t which) { return which == 0 ? m_outline : which == 1 ? m_fill : m_background; }
  // The one-row and the one-column size.
  SIZE RowSize();
  SIZE ColumnSize();
  void Layout();

  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  Status GetFloatRect(RECT* rect, uint32_t siteKind) override;
  BOOL ConstrainSize(int32_t edge, SIZE* size) override;
  Status GetClientRect(RECT* rect) override;

 private:
  void UpdateIcon(uint32_t which);
  void MarkActive(uint32_t which);
  void OnIconClicked(uint32_t which);
  int32_t MenuState(UINT command);
  int TextWidth(UINT control);
  int TextHeight();
  bool InColumn();

  CurColorsBarHost& m_host;
  CtlSwatch m_outline;
  CtlSwatch m_fill;
  CtlSwatch m_background;
  StaticImageCtl m_outlineIcon;
  StaticImageCtl m_fillIcon;
  uint32_t m_filterState[2] = {1, 1};
  MenuButton m_outlineMenu;
  MenuButton m_fillMenu;
};
