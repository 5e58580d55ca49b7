/*
 * Rearranges a dialog's controls when it is resized, from items that tie each edge to the dialog,
 * another control, the centre or the item's own opposite edge. OnMessage runs Layout on WM_SIZE,
 * and the first run after a change of items calls Capture, which turns the designed geometry into
 * pixels in m_resolved, index for index with m_items. Layout copies these into the working values,
 * hides expendable items when room is short, repeats ResolveEdge until nothing new resolves, and
 * then moves the windows in one batch.
 */
#include "framework/controls/layout/DlgLayout.h"

#include <algorithm>

#include "framework/core/base/TextMeasure.h"
#include "framework/core/dialogs/Dialog.h"
#include "platform/gdi.h"

namespace {

// The numbering carries meaning: bit 0 is the axis, and flipping bit 1 gives the opposite edge, so
// top 1 becomes bottom 3.
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

bool IsNear(int edge) { return edge == kLeft || edge == kTop; }
// Size and centred edges hold an extent instead of a distance, so they must not be counted as
// margins.
bool IsOffsetEdge(const DlgLayoutEdge& edge) {
  return (edge.kind == kDlgEdgeBeside || edge.kind == kDlgEdgeAligned) && edge.reference != kDlgRefCentred;
}
bool IsControlReference(int32_t reference) { return reference != kDlgRefDialog && reference != kDlgRefCentred; }

// The edge of the reference an edge of this kind is measured from.
int BaseEdge(int kind, int edge) { return kind == kDlgEdgeBeside ? edge ^ 2 : edge; }

// Offsets point inwards: from a base of 300, an offset of 10 puts a right edge at 290 but a left
// edge at 310.
int32_t PlaceFrom(int edge, int32_t base, int32_t offset) { return IsNear(edge) ? base + offset : base - offset; }

}  // namespace

int32_t ResolveDlgToken(int32_t token, int32_t designed, int32_t textHeight) {
  switch (token) {
    case kDlgAsDesigned: return designed;
    case kDlgTextHeight: return textHeight;
    case kDlgHalfTextHeight: return textHeight / 2;
    case kDlgTwoTextHeights: return textHeight * 2;
    default: return token;
  }
}

int DlgLayout::AddItems(const DlgLayoutItem* items, int count) {
  if (count >= 1) {
    // Growing the vector can move the items, so pointers from an earlier Find do not survive this
    // call.
    m_items.insert(m_items.end(), items, items + count);
    // New entries need their designed geometry too.
    m_captureNeeded = true;
  }
  RebuildPriorityList();
  return 0;
}

void DlgLayout::Reset() {
  m_items.clear();
  m_resolved.clear();
  m_priorityList.clear();
  m_captureNeeded = true;
}

DlgLayoutItem* DlgLayout::Find(int32_t controlId) {
  // With duplicate ids the first item wins.
  for (DlgLayoutItem& item : m_items) {
    if (item.controlId == controlId) {
      return &item;
    }
  }
  return nullptr;
}

void DlgLayout::RebuildPriorityList() {
  m_priorityList.clear();
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].priority != 0) {
      m_priorityList.push_back(i);
    }
  }
  // The highest priority is given up first, and equal priorities keep the order in which they were
  // added. Items of priority 0 are not listed and so are never hidden for lack of room.
  std::stable_sort(m_priorityList.begin(), m_priorityList.end(),
                   [this](size_t a, size_t b) { return m_items[a].priority > m_items[b].priority; });
}

SIZE DlgLayout::GetMinSize() const {
  SIZE size{0, 0};
  for (size_t i = 0; i < m_items.size(); ++i) {
    const DlgLayoutItem& item = m_items[i];
    if (item.priority != 0) {
      continue;
    }
    // Items added since the last Capture have no entry in m_resolved yet and fall back on their
    // raw values.
    const bool captured = i < m_resolved.size();
    auto extent = [&](int axis) { return captured ? (axis ? m_resolved[i].height : m_resolved[i].width) : (axis ? item.height : item.width); };
    auto margin = [&](int edge) {
      return IsOffsetEdge(item.edges[edge]) ? (captured ? m_resolved[i].edge[edge] : item.edges[edge].value) : 0;
    };
    if (item.flags & kDlgCountWidth) size.cx += extent(0) + margin(kLeft) + margin(kRight);
    if (item.flags & kDlgCountHeight) size.cy += extent(1) + margin(kTop) + margin(kBottom);
  }
  return size;
}

void DlgLayout::Capture(HWND dialog, UINT templateId) {
  m_captureNeeded = false;
  SIZE designed{};
  MeasureDialogTemplate(templateId, &designed, GetParent(dialog));
  const int32_t text = TextHeight(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // All rectangles are read before any distance is taken, because an item may refer to one further
  // down the list.
  std::vector<RECT> current(m_items.size());
  for (size_t i = 0; i < m_items.size(); ++i) {
    m_items[i].window = GetDlgItem(dialog, m_items[i].controlId);
    if (m_items[i].window) {
      GetWindowRect(m_items[i].window, &current[i]);
      MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&current[i]), 2);
    }
  }
  // The far sides come from the template's size, since the client area may already have its new
  // size while the controls still stand as designed.
  const int32_t dialogSides[4] = {0, 0, designed.cx, designed.cy};
  m_resolved.assign(m_items.size(), Resolved{});
  for (size_t i = 0; i < m_items.size(); ++i) {
    const DlgLayoutItem& item = m_items[i];
    const int32_t sides[4] = {current[i].left, current[i].top, current[i].right, current[i].bottom};
    const int32_t extents[2] = {sides[kRight] - sides[kLeft], sides[kBottom] - sides[kTop]};
    Resolved& resolved = m_resolved[i];
    resolved.width = ResolveDlgToken(item.width, extents[0], text);
    resolved.height = ResolveDlgToken(item.height, extents[1], text);
    for (int e = 0; e < 4; ++e) {
      const DlgLayoutEdge& edge = item.edges[e];
      const int32_t extent = extents[e & 1];
      if (edge.kind == kDlgEdgeSize) {
        const int32_t size = ResolveDlgToken(edge.reference, extent, text);
        // A literal size or the designed extent is taken as it is. For a size in text heights,
        // value is a minimum: with a text height of 13 and a value of 20, half a height gives 20
        // and two heights give 26.
        resolved.edge[e] = edge.reference == kDlgAsDesigned || size == edge.reference ? size : std::max(edge.value, size);
        continue;
      }
      if (edge.reference == kDlgRefCentred) {
        resolved.edge[e] = extent;
        continue;
      }
      int32_t base = dialogSides[e];
      if (IsControlReference(edge.reference)) {
        const DlgLayoutItem* reference = Find(edge.reference);
        // A control id that is not in the list is measured against the item's own rectangle.
        const RECT& r = reference ? current[static_cast<size_t>(reference - m_items.data())] : current[i];
        const int32_t referenceSides[4] = {r.left, r.top, r.right, r.bottom};
        base = referenceSides[BaseEdge(edge.kind, e)];
      }
      // The inverse of PlaceFrom: a right edge at 290 in a dialog 300 wide gives 10, which puts it
      // at 390 once the dialog is 400 wide.
      const int32_t distance = IsNear(e) ? sides[e] - base : base - sides[e];
      resolved.edge[e] = ResolveDlgToken(edge.value, distance, text);
    }
  }
}

// Answers true only when it has placed something new, which is what keeps Layout's passes going.
// False covers both an edge already done and one whose base is not known yet.
bool DlgLayout::ResolveEdge(DlgLayoutItem& item, int e, const RECT& bounds) {
  if (item.done[e]) {
    return false;
  }
  const DlgLayoutEdge& edge = item.edges[e];
  const int opposite = e ^ 2;
  if (edge.kind == kDlgEdgeSize) {
    // A size can only be laid off from a finished opposite edge, so two size edges on one axis
    // never resolve.
    if (!item.done[opposite]) {
      return false;
    }
    item.rect[e] = IsNear(e) ? item.rect[opposite] - edge.working : item.rect[opposite] + edge.working;
    item.done[e] = 1;
    return true;
  }
  const int32_t sides[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
  if (edge.reference == kDlgRefCentred) {
    const int nearEdge = e & 1, farEdge = nearEdge + 2;
    const int32_t extent = edge.working;
    // Both edges are placed at once. An extent of 100 in 300 gives 100 to 200; one of 340 would
    // start at -20 and is held at 0.
    item.rect[nearEdge] = std::max(0, sides[nearEdge] + (sides[farEdge] - sides[nearEdge] - extent) / 2);
    item.rect[farEdge] = item.rect[nearEdge] + extent;
    item.done[nearEdge] = item.done[farEdge] = 1;
    return true;
  }
  if (edge.reference == kDlgRefDialog) {
    item.rect[e] = PlaceFrom(e, sides[e], edge.working);
    item.done[e] = 1;
    return true;
  }
  DlgLayoutItem* reference = Find(edge.reference);
  if (!reference || reference == &item) {
    return false;
  }
  const int base = BaseEdge(edge.kind, e);
  if (!reference->done[base]) {
    return false;
  }
  if (edge.kind == kDlgEdgeBeside && reference->priority > item.priority && item.done[opposite]) {
    // A more expendable neighbour stands only while this control keeps its designed extent.
    const size_t index = static_cast<size_t>(&item - m_items.data());
    const int32_t designed = (e & 1) ? m_resolved[index].height : m_resolved[index].width;
    const int32_t space = IsNear(e) ? item.rect[opposite] - reference->rect[base] - edge.working
                                    : reference->rect[base] - item.rect[opposite] - edge.working;
    // Too little space hides the neighbour and collapses it onto its far edge, so this control can
    // take its place. With the left edge at 10, a neighbour from 90 to 150 and an offset of 5, the
    // space is 75; if 100 was designed, the right edge goes to 145. The neighbour's far edge must
    // be known first, hence the wait.
    if (space < designed) {
      if (!reference->done[e]) {
        return false;
      }
      reference->rect[base] = reference->rect[e];
      reference->visible = 0;
    }
  }
  item.rect[e] = PlaceFrom(e, reference->rect[base], edge.working);
  item.done[e] = 1;
  return true;
}

int DlgLayout::Layout(HWND dialog, UINT templateId) {
  if (m_items.empty()) {
    return 0;
  }
  if (m_captureNeeded) {
    Capture(dialog, templateId);
  }
  RECT bounds{};
  GetClientRect(dialog, &bounds);
  int64_t needAll[2] = {0, 0}, needFixed[2] = {0, 0};
  for (size_t i = 0; i < m_items.size(); ++i) {
    DlgLayoutItem& item = m_items[i];
    const Resolved& resolved = m_resolved[i];
    std::fill(std::begin(item.done), std::end(item.done), 0);
    item.visible = (item.flags & kDlgStartHidden) ? 0 : 1;
    for (int e = 0; e < 4; ++e) {
      item.edges[e].working = resolved.edge[e];
    }
    auto margin = [&](int e) { return IsOffsetEdge(item.edges[e]) ? int64_t(resolved.edge[e]) : 0; };
    const int64_t need[2] = {resolved.width + margin(kLeft) + margin(kRight),
                             resolved.height + margin(kTop) + margin(kBottom)};
    for (int axis = 0; axis < 2; ++axis) {
      if (item.flags & (axis ? kDlgCountHeight : kDlgCountWidth)) {
        needAll[axis] += need[axis];
        if (item.priority == 0) needFixed[axis] += need[axis];
      }
    }
  }
  // The layout never gets smaller than the items of priority 0 need; a dialog below that size cuts
  // them off instead of squeezing them.
  bounds.right = static_cast<LONG>(std::max<int64_t>(bounds.right, bounds.left + needFixed[0]));
  bounds.bottom = static_cast<LONG>(std::max<int64_t>(bounds.bottom, bounds.top + needFixed[1]));
  const int64_t room[2] = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  const bool over[2] = {needAll[0] > room[0], needAll[1] > room[1]};
  int64_t running[2] = {needAll[0], needAll[1]};
  for (size_t index : m_priorityList) {
    // Stops as soon as both axes fit, so no more items are hidden than needed. With room for 300
    // and a need of 380, dropping a size edge of 100 leaves 280 and the next item stays.
    if (running[0] <= room[0] && running[1] <= room[1]) {
      break;
    }
    DlgLayoutItem& item = m_items[index];
    for (int axis = 0; axis < 2; ++axis) {
      if (!over[axis]) {
        continue;
      }
      item.visible = 0;
      for (int e : {axis, axis + 2}) {
        DlgLayoutEdge& edge = item.edges[e];
        if (edge.kind != kDlgEdgeSize) {
          continue;
        }
        running[axis] -= edge.working;
        // Only this pass's working value is zeroed; m_resolved keeps the size, so the item returns
        // when the dialog grows again.
        edge.working = 0;
        if (item.edges[e ^ 2].kind != kDlgEdgeSize) {
          item.edges[e ^ 2].working = 0;
        }
      }
    }
  }
  // Passes until everything is resolved or a pass resolves nothing new: a
  // cycle or an unknown reference would otherwise never end.
  static constexpr int kOrder[] = {kBottom, kTop, kRight, kLeft, kRight, kBottom};
  for (bool progress = true; progress;) {
    progress = false;
    for (DlgLayoutItem& item : m_items) {
      // Right and bottom come round twice, so one sized from its left or top edge can be finished
      // in the same pass.
      for (int e : kOrder) {
        // The compound assignment always makes the call; a short-circuiting || would skip the
        // remaining edges after the first success.
        progress |= ResolveEdge(item, e, bounds);
      }
    }
  }
  HDWP positions = BeginDeferWindowPos(static_cast<int>(m_items.size()));
  for (const DlgLayoutItem& item : m_items) {
    if (!item.window) {
      continue;
    }
    UINT flags = SWP_NOZORDER;
    if (!(item.flags & kDlgKeepVisibility)) {
      flags |= item.visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    }
    // With an edge unresolved the rectangle is incomplete, so the window stays where it is and at
    // most its visibility changes.
    if (!(item.done[0] && item.done[1] && item.done[2] && item.done[3])) {
      flags |= SWP_NOMOVE | SWP_NOSIZE;
    }
    // The returned handle must replace the old one, because the system may reallocate the batch.
    positions = DeferWindowPos(positions, item.window, HWND(), item.rect[kLeft], item.rect[kTop],
                               item.rect[kRight] - item.rect[kLeft], item.rect[kBottom] - item.rect[kTop], flags);
  }
  EndDeferWindowPos(positions);
  return 1;
}

BOOL DlgLayout::OnMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT* result, UINT templateId) {
  if (message != WM_SIZE) {
    return 0;
  }
  // With no items the message stays unhandled and result is left untouched.
  if (!Layout(window, templateId)) {
    return 0;
  }
  *result = 0;
  return 1;
}
