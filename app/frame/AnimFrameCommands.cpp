// Command dispatch: the id ranges first, then the exact ids of the handler
// table, then the framework's frame procedure; and the texts of the
// dynamic commands.
#include <algorithm>

#include "app/bars/FramePanels.h"
#include "app/commands/CommandHandlers.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/PluginMenuItems.h"
#include "app/commands/SubmittedCommands.h"
#include "app/commands/WebCommands.h"
#include "app/documents/DocumentSnapshot.h"
#include "app/frame/AnimFrame.h"
#include "app/frame/CommandRanges.h"
#include "imaging/pixels/ClipboardGuard.h"
#include "operations/base/OpDocument.h"
#include "platform/clipboard.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/PluginCategory.h"
#include "views/child/DocMdiChild.h"
#include "views/documents/Document.h"

// Tries a command id against one route after another and stops at the first that takes it, so a
// route's place in OnCommand decides who wins. Record-submitting commands run against a
// CommandContext that Snapshot fills from the active document, its window, the clipboard and the
// panels. The layer, plug-in and repeat lists are built afresh from the same live state on each
// call. RefreshOnTick keeps the colour wells and the selection icon current, with m_selectionIcon
// as its memory between ticks.
LRESULT AnimFrame::OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const uint32_t id = LOWORD(wParam);
  if (const CommandRange* range = FindCommandRange(id)) {
    // A range without a handler still answers 1, so its ids are swallowed here and never reach the
    // later routes. A handler also gets the offset into its range: the range's first id gives 0.
    return range->handler ? range->handler(*this, id, id - range->first) : 1;
  }
  if (const CommandHandlerRow* row = FindCommandHandler(id)) {
    row->handler(*this);
    return 1;
  }
  // Comes after both tables because it takes a full snapshot before it can tell whether the id is
  // its own.
  if (RunSiteCommand(id)) return 1;
  if (m_bars.Panels().TogglePage(id)) return 1;
  return MDIFrame::FrameProc(window, message, wParam, lParam);
}

// Gathers everything a submitted command may need into one CommandSite and offers the id first to
// the submitted commands, then to the web commands. The site holds plain pointers to the locals
// here, so the window reference and the captured selection must stay in scope until the run
// returns.
bool AnimFrame::RunSiteCommand(uint32_t id) {
  // Before Initialize there is no processor to hand records to.
  if (!m_services) return false;
  CommandContext state;
  Snapshot(state);
  const Document* document = GetActiveDocument();
  const RefPtr<OpWindow> window = ActiveWindow();
  CommandSite site{*Processor(), state};
  // With no document the id is -1, and the command is still offered.
  site.documentId = document ? static_cast<int32_t>(document->GetId()) : -1;
  site.window = window.Get();
  // Clamped before the cast: a current layer of -1 would otherwise become 4294967295.
  if (window) site.currentLayer = static_cast<uint32_t>(std::max(0, window->CurrentLayer()));
  site.question = this;
  site.mainWindow = GetHandle();
  site.recentFilters = &m_recentFilters;
  site.toolHost = this;
  FrameLayerSelection captured;
  if (window) window->GetViewSelection(captured);
  site.capturedSelection = window ? &captured : nullptr;
  return RunSubmittedCommand(site, id) || RunWebCommand(id, m_settings, *this);
}

void AnimFrame::Snapshot(CommandContext& context) {
  context.closePending = m_closing != 0;
  const Document* document = GetActiveDocument();
  context.hasDocument = document != nullptr;
  context.kind = document ? static_cast<uint32_t>(document->Kind()) : 0;
  context.undoText = !GetUndoText().IsEmpty();
  context.redoText = !GetRedoText().IsEmpty();
  context.recentFilters = m_recentFilters.Count();
  context.colorMode = m_colors.Mode();
  context.hasWindow = GetActiveChild() != nullptr;
  // Either the standard DIB format or the program's registered one is enough. The query does not
  // open the clipboard, so it cannot block another program's use of it.
  context.clipboardHasDib =
      IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(GetClipboardFormatId(kClipDataDib));
  context.helpAvailable = HelpAvailable();
  m_bars.Panels().PageVisibility(context.pageVisible);
  // Null for a child that is no ImageWin as well as for no child, so hasWindow can be true while
  // the two fills below get no window.
  auto* window = dynamic_cast<ImageWin*>(GetActiveChild());
  FillDocumentSnapshot(GetActiveDocument(), window, GetDocList(), context);
  FillLayerListSnapshot(m_panelSet ? m_panelSet->LayerListControl() : nullptr, window, context);
}

std::vector<LayerMenuItem> AnimFrame::LayerItems(const LayerMenuList& list) {
  Document* document = GetActiveDocument();
  auto* window = dynamic_cast<ImageWin*>(GetActiveChild());
  const RefPtr<ImageView> view = window ? window->GetImageView() : RefPtr<ImageView>();
  if (!document || !view || (document->Kind() != DocKind::kBitmap && document->Kind() != DocKind::kAnimation)) {
    return {};
  }
  return LayerMenuItemsOf(document->Data(), view->CurrentLayer(), list);
}

std::vector<RepeatMenuItem> AnimFrame::RepeatItems() {
  std::vector<RepeatMenuItem> items;
  // Item k stands for recent filter k, so entries must be neither skipped nor reordered.
  for (int32_t k = 0; k < m_recentFilters.Count(); ++k) {
    const RecentFilterEntry* entry = m_recentFilters.Entry(k);
    RepeatMenuItem item;
    // A plug-in gone from the catalogue keeps its place but gets no item.
    item.found = m_catalog.DisplayName(item.displayName, entry->name.c_str()) == kStatusOk;
    item.vary = entry->vary != 0;
    items.push_back(item);
  }
  return items;
}

std::vector<PluginMenuItem> AnimFrame::PluginItems(const PluginMenuList& list) {
  return MenuPluginItems(m_catalog, list, m_tools->tool, m_tools->toolMode);
}

namespace {

// Depth first, a window before its children: what waits for a repaint is
// painted now.
void PaintPending(HWND window) {
  RECT pending{};
  // UpdateWindow sends WM_PAINT straight to the window procedure, past the queue, so painting
  // happens even while other messages keep the queue busy.
  if (GetUpdateRect(window, &pending, FALSE)) UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) PaintPending(child);
}

}  // namespace

void AnimFrame::RefreshOnTick(uint32_t periodic) {
  UpdateColorWells();
  uint32_t icon = 0;
  Document* document = GetActiveDocument();
  DocData* content = document ? document->Data() : nullptr;
  // Documents of other kinds leave the icon at 0, so switching to one clears an icon set for a
  // picture.
  if (content && (document->Kind() == DocKind::kBitmap || document->Kind() == DocKind::kAnimation)) {
    BitmapSurface& selection = content->Selection();
    if (selection.HasSelection()) {
      icon = StatusTextMan::kMaskIcon;
    } else if (selection.IsFloating()) {
      icon = StatusTextMan::kFloatingIcon;
    }
  }
  // Set only on a change: every setting redraws the pane.
  StatusTextMan* texts = m_bars.Texts();
  // While the status bar is missing the remembered icon stays as it was, so the first tick after
  // the bar appears still sees the difference and sets it.
  if (texts && icon != m_selectionIcon) {
    texts->SetSelectionIcon(icon);
    m_selectionIcon = icon;
  }
  if (periodic) PaintPending(GetHandle());
}

LRESULT AnimFrame::ForwardToolCommand(UINT id) {
  // The shortcut message passes its id on unchecked, so the range test has to be made here.
  if (id < kCaretCommandFirst || id > kCaretCommandLast) return 0;
  auto* window = dynamic_cast<DocMdiChild*>(GetActiveChild());
  return window ? window->ToolCommand(id) : 0;
}

namespace {

struct CommandTextRange {
  uint32_t first;
  uint32_t last;
  uint32_t category;  // 0: the text has no plug-in name
  UINT text;
};

// Both bounds are inclusive and the ranges do not overlap, so the order of the rows does not
// matter. Id 16205, for example, falls in the 16200 row: plug-in 5 of the colour adjustments,
// worded by text 5509.
constexpr CommandTextRange kCommandTexts[] = {
    {9000, 9999, kCategoryTool, 5508},
    {10000, 10999, kCategorySelection, 5508},
    {16000, 16199, kCategoryEffect, 5509},
    {16200, 16399, kCategoryColorAdjustment, 5509},
    {16400, 16599, kCategoryDeformation, 5509},
    {16600, 16799, kCategoryRender, 5509},
    {16800, 16999, 0, 5510},
    {17355, 17455, kCategorySelectionFilter, 5565},
    {14223, 14323, 0, 5512},
    {14327, 14427, 0, 5511},
    {14455, 14555, 0, 5513},
};

}  // namespace

Status AnimFrame::GetCommandText(String& text, UINT id) {
  for (const CommandTextRange& range : kCommandTexts) {
    if (id < range.first || id > range.last) continue;
    String format;
    format.LoadString(range.text);
    if (!range.category) {
      text = format;
      return 0;
    }
    String name;
    const Status status = GetPluginMenuName(m_catalog, id - range.first, range.category, name);
    // The name is passed twice because the text has a status half and a tooltip half. The text is
    // formatted even when the name lookup failed; the returned status tells the caller.
    text.Format(format.c_str(), name, name);
    return status;
  }
  return LoadText(text, id);
}
