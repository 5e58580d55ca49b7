/*
 * Turns the plug-ins of one or more categories into toolbar rows and a single bitmap strip that
 * holds their images side by side. Build and BuildFilters first walk the catalogue to count cells,
 * then BuildGroups walks it again, draws each image and records a row whose image index is its
 * cell. The finished strip and rows become members and go to the base through SetButtons, which
 * must happen before Create makes the window. The catalogue's address is kept for later text
 * lookups, so the catalogue must outlive the toolbar.
 */
#include "pluginhost/ui/toolbars/PluginToolbar.h"

#include "framework/core/windows/ModuleContext.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"

namespace {

// Pixels of this colour become transparent in the image list, so the button face shows there.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr int kImageListGrow = 8;

// A button that belongs to no plug-in: a bitmap resource id of this module and the command it
// sends.
struct FixedButton {
  uint32_t image;
  int command;
};

// BuildGroups adds these from left to right, after the plug-in buttons and a separator.
constexpr FixedButton kToolButtons[3] = {{168, 14558}, {173, 15009}, {171, 15007}};
constexpr FixedButton kSelectionButtons[3] = {{175, 15028}, {169, 14992}, {170, 15006}};

TBBUTTON Row(int image, int command, BYTE style) {
  TBBUTTON row{};
  row.iBitmap = image;
  row.idCommand = command;
  row.fsState = TBSTATE_ENABLED;
  row.fsStyle = style;
  // The image index also travels in the data word.
  row.dwData = static_cast<DWORD_PTR>(image);
  return row;
}

// The toolbar control reads a separator's image field as a width, so the 0 is no reference to the
// first cell.
TBBUTTON Separator() { return Row(0, 0, TBSTYLE_SEP); }

// Draws the image into cell n of the strip: over the button face through
// the masked list, or copied as it is when the list takes no image.
void PlaceImage(HDC strip, HDC source, HIMAGELIST list, HBITMAP image, int n, int size) {
  // The list's index can differ from n, because an image it refused still takes a cell of the
  // strip. Hence the list is addressed by added and the strip by n.
  const int added = list ? ImageList_AddMasked(list, image, kMagenta) : -1;
  if (added >= 0) {
    RECT cell{n * size, 0, n * size + size, size};
    // Needed before the draw, which leaves masked pixels untouched. For n = 2 and size 16 the cell
    // runs from x = 32 to 48. The brush belongs to the system and is not deleted.
    FillRect(strip, &cell, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(list, added, strip, n * size, 0, ILD_NORMAL);
    return;
  }
  const HGDIOBJ old = SelectObject(source, image);
  BitBlt(strip, n * size, 0, size, size, source, 0, 0, SRCCOPY);
  // The caller deletes the image next, and a bitmap still selected into a DC cannot be deleted.
  SelectObject(source, old);
}

}  // namespace

PluginToolbar::PluginToolbar(BOOL embedded) : DockToolbar(ToolbarButtons{}, embedded) {}

PluginToolbar::~PluginToolbar() {
  // The strip belongs to this object; the base was only given its handle as a number.
  if (m_strip) DeleteObject(m_strip);
}

Status PluginToolbar::Build(PluginCatalog& catalog, uint32_t category, uint32_t kindMask, BOOL large,
                            uint32_t firstCommand) {
  // A bar that already has rows is left alone and reports success, even if other arguments are
  // passed.
  if (!m_rows.empty()) return kStatusOk;
  int count = 0;
  int32_t cursor = -1;
  IPlugin* instance = nullptr;
  while (catalog.Next(&cursor, category, kindMask, &instance) == kStatusOk) {
    if (instance) instance->Release();
    // Counts plug-ins that may turn out to have no image, so this is an upper bound for the cells.
    ++count;
  }
  const bool fixed = category == kToolCategory || category == kSelectionCategory;
  const Group group{category, firstCommand};
  // The fixed buttons need three of the four extra cells; the separator takes a row but no cell.
  return BuildGroups(catalog, &group, 1, kindMask, large, count + (fixed ? 4 : 0), fixed);
}

Status PluginToolbar::BuildFilters(PluginCatalog& catalog, BOOL large) {
  if (!m_rows.empty()) return kStatusOk;
  // Each group's commands start 200 after the previous one's, so ids stay distinct while ordinals
  // are below 200.
  static constexpr Group kFilterGroups[4] = {{0x8000, 16000}, {0x20000, 16200}, {0x10000, 16400}, {0x4000, 16600}};
  int count = 0;
  int32_t cursor = -1;
  IPlugin* instance = nullptr;
  // 0x3C000 is the four group categories combined: 0x4000, 0x8000, 0x10000 and 0x20000.
  while (catalog.Next(&cursor, 0x3C000, 3, &instance) == kStatusOk) {
    if (instance) instance->Release();
    ++count;
  }
  return BuildGroups(catalog, kFilterGroups, 4, 3, large, count + 4, false);
}

// Draws into local objects and replaces the strip and rows only at the end, so a failure to get
// the drawing objects leaves both as they were.
Status PluginToolbar::BuildGroups(PluginCatalog& catalog, const Group* groups, int groupCount, uint32_t kindMask,
                                  BOOL large, int count, bool fixedButtons) {
  m_catalog = &catalog;
  const int size = large ? 32 : 16;
  const HWND main = ModuleContext::Get() ? ModuleContext::Get()->GetMainWnd() : HWND();
  const HDC screen = GetDC(main);
  // At least one cell wide, as a category without plug-ins or fixed buttons gives count 0. The
  // bitmap is made from the screen DC because a new memory DC is monochrome.
  HBITMAP strip = screen ? CreateCompatibleBitmap(screen, size * std::max(count, 1), size) : HBITMAP();
  HDC stripDc = screen ? CreateCompatibleDC(screen) : HDC();
  HDC sourceDc = screen ? CreateCompatibleDC(screen) : HDC();
  if (screen) ReleaseDC(main, screen);
  if (!strip || !stripDc || !sourceDc) {
    if (strip) DeleteObject(strip);
    if (stripDc) DeleteDC(stripDc);
    if (sourceDc) DeleteDC(sourceDc);
    return kStatusFailed;
  }
  const HGDIOBJ oldStrip = SelectObject(stripDc, strip);
  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, count, kImageListGrow);
  std::vector<TBBUTTON> rows;
  // The next free cell, and also the image index of the next button.
  int images = 0;
  for (int g = 0; g < groupCount; ++g) {
    const Group& group = groups[g];
    bool first = true;
    int32_t cursor = -1;
    IPlugin* instance = nullptr;
    while (catalog.Next(&cursor, group.category, kindMask, &instance) == kStatusOk) {
      IPluginSettings* settings = nullptr;
      HBITMAP image{};
      // Each step runs only if the one before succeeded. The bitmap received is deleted here,
      // whether it is drawn or skipped.
      const bool drawn = instance &&
                         SUCCEEDED(instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&settings))) &&
                         SUCCEEDED(settings->GetBitmap(group.category, large, &image)) && image;
      if (settings) settings->Release();
      if (instance) instance->Release();
      int32_t ordinal = 0;
      // A plug-in without an image gets no button.
      if (!drawn || images >= count || catalog.OrdinalOf(cursor, &ordinal, group.category) != kStatusOk) {
        if (image) DeleteObject(image);
        continue;
      }
      PlaceImage(stripDc, sourceDc, list, image, images, size);
      DeleteObject(image);
      const BYTE style = first && fixedButtons ? TBSTYLE_GROUP : TBSTYLE_BUTTON;
      // The ordinal is the plug-in's place in its category, not among the buttons. With first
      // command 9000, ordinal 3 sends 9003 even if an earlier plug-in was skipped.
      rows.push_back(Row(images, static_cast<int>(group.firstCommand) + ordinal, style));
      // Cleared only after a button was added, so skipped plug-ins do not use up the group style.
      first = false;
      ++images;
    }
    // Follows each group, even an empty one, so a Filters bar always has rows.
    if (groupCount > 1) rows.push_back(Separator());
  }
  if (fixedButtons) {
    rows.push_back(Separator());
    const FixedButton* fixed = groups[0].category == kToolCategory ? kToolButtons : kSelectionButtons;
    for (int i = 0; i < 3 && images < count; ++i) {
      const auto image = HBITMAP(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(WORD(fixed[i].image)), IMAGE_BITMAP,
                                            0, 0, LR_LOADMAP3DCOLORS));
      if (image) {
        PlaceImage(stripDc, sourceDc, list, image, images, size);
        DeleteObject(image);
      }
      // Added even when the image did not load, so the command stays available; the cell is
      // counted all the same.
      rows.push_back(Row(images, fixed[i].command, TBSTYLE_CHECK));
      ++images;
    }
  }
  if (list) ImageList_Destroy(list);
  // Takes the strip out of the DC, so that it can be selected elsewhere once the toolbar uses it.
  SelectObject(stripDc, oldStrip);
  DeleteDC(stripDc);
  DeleteDC(sourceDc);
  if (m_strip) DeleteObject(m_strip);
  m_strip = strip;
  m_rows = std::move(rows);
  ToolbarButtons bar;
  bar.bitmapInstance = HINSTANCE();
  bar.bitmapCount = std::max(images, 1);
  // Without a module the id is the strip's handle.
  bar.bitmapId = static_cast<UINT_PTR>(m_strip.raw());
  // Points into m_rows, so the rows are moved into the member before this is taken.
  bar.buttons = m_rows.data();
  bar.buttonCount = static_cast<int>(m_rows.size());
  bar.bitmapWidth = bar.bitmapHeight = size;
  // Seven pixels more than the image: 23 for small buttons, 39 for large ones.
  bar.buttonWidth = bar.buttonHeight = size + 7;
  SetButtons(bar);
  return kStatusOk;
}

Status PluginToolbar::GetButtonText(String& out, UINT command) {
  String text;
  if (m_catalog && m_catalog->CommandText(text, command) == kStatusOk) {
    out = text;
    out += "\n";
    out += text;
    return kStatusOk;
  }
  // Names the base class because this class's GetCommandText calls GetButtonText, and an
  // unqualified call would recurse without end.
  return DockToolbar::GetCommandText(out, command);
}

// Builds first and creates the window second. A failed build, a bar without rows or a failed
// Create gives null, and the unfinished bar is freed on return.
std::unique_ptr<IDockWin> CreatePluginToolbar(PluginCatalog& catalog, CommandBarKind kind,
                                              const CommandBarDescription& description, const String& title) {
  auto bar = std::make_unique<PluginToolbar>(FALSE);
  // The Filters bar uses its own table of categories and commands; the description's category and
  // first command count only for the other kinds.
  const Status built = kind == CommandBarKind::Filters
                           ? bar->BuildFilters(catalog, FALSE)
                           : bar->Build(catalog, description.pluginCategory, 3, FALSE, description.firstCommand);
  if (built != kStatusOk || bar->Buttons().empty() ||
      bar->Create(description.shown ? TRUE : FALSE, description.column, description.row, description.site, title,
                  0, HWND(), 0, CommandBarDescription::kControlStyle) != 0) {
    return nullptr;
  }
  return bar;
}
