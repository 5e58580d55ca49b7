/*
 * Keeps a grid of colour entries that can be edited, sorted, blended, pasted and dragged, and
 * reports changes to the parent window. A menu or key command is checked by CommandState and
 * reaches its action in RunCommand only when enabled; otherwise it is offered to GridCtl. Actions
 * on the selection take it in list order, then use Refresh to lay the grid out again and
 * NotifyChanged to report the edit. The frame's current colour follows the focus entry through
 * MakeCurrent. Drops locate their target cell first and run through RunDropCommand, whose
 * m_dropping flag silences the delete question.
 */
#include "panels/lists/CtlPal.h"

#include <algorithm>

#include "app/preferences/FrameSettings.h"
#include "framework/core/dialogs/DlgMsgBox.h"
#include "framework/core/menus/DrawHelpers.h"
#include "framework/core/presets/AppServices.h"
#include "imaging/document/CurrentColors.h"
#include "imaging/pixels/ColorList.h"
#include "panels/lists/ListDrag.h"
#include "panels/lists/ListMenus.h"
#include "platform/gdi.h"
#include "platform/notify.h"
#include "pluginhost/host/ColorText.h"
#include "pluginhost/ui/colors/ChooseColorDlg.h"
#include "views/actions/PickZoomActions.h"
#include "views/dragdrop/DropTargets.h"
#include "views/frame/MainViewFrame.h"
#include "views/frame/ViewFrame.h"
#include "views/status/SpanLines.h"

namespace {
// Differs from 0, which means a command of this list that is disabled now. Callers pass only this
// value on to GridCtl's own state lookup.
constexpr int32_t kNotHandled = static_cast<int32_t>(0x80000000u);
constexpr int32_t kEnabled = 1;
constexpr int32_t kChecked = 2;
constexpr uint32_t kGridOptions = 0x5A;
constexpr UINT kDeleteQuestion = 5034;
constexpr uint32_t kDeleteBoxId = 0x4001;
constexpr UINT kItemMenu = 222;
constexpr UINT kFreeSpaceMenu = 223;
constexpr UINT kSwatchItemDropMenu = 219;
constexpr UINT kSwatchClientDropMenu = 220;
constexpr COLORREF kDraggedGrey = RGB(0x80, 0x80, 0x80);
constexpr uint16_t kFull = 0xFFFF;

// Command ids of the option menu and the context menus.
enum : UINT {
  kToWebSafe = 15013,
  kToWebSafeToo = 15017,
  kToWindows = 15018,
  kToBlackBody = 17341,
  kRgbBlend = 15014,
  kHslBlend = 15015,
  kGrayscale = 15016,
  kSystemColors = 15019,
  kModify = 15020,
  kWebSafePalette = 15021,
  // RunCommand subtracts this id to get the SortKey, so the four sort ids must stay consecutive
  // and in the order of that enum: 15024 - 15022 gives key 2.
  kByIntensity = 15022,
  kByRgb = 15023,
  kByHue = 15024,
  kByAlpha = 15025,
  kAscending = 15026,
  kDescending = 15027,
  kSetBlack = 15938,
  kSetWhite = 15939,
  kSetClearBlack = 15940,
  kSetClearWhite = 15945,
  kSetOutline = 15941,
  kSetFill = 15942,
  kSetBackground = 15943,
  kSetCustom = 15944,
  kPreferences = 17014,
  kClearAll = 17015,
  // The ids from here to kReplaceCurrent are handled as one range, so 17020 and 17021 are accepted
  // too although they have no name here.
  kReplaceOutline = 17019,
  kReplaceCurrent = 17022,
};

// The sheet's page of the palette.
constexpr uint32_t kPalettePreferencesPage = 0x80;

String TextOf(UINT id) {
  String text;
  text.LoadString(id);
  return text;
}

// Takes the channels red first but stores them blue first, the order that Words gives back. Opaque
// red becomes the words 0, 0, 65535, 65535, so index 2 is red and index 3 is alpha throughout this
// code.
ColorValue Rgba16(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha) {
  const uint16_t channels[4] = {blue, green, red, alpha};
  return ColorValue::From64(channels, ColorType::Rgba16);
}

void Words(const ColorValue& color, uint16_t words[4]) { color.Channels64(words); }

// Shift 4, Ctrl 8 and Alt 0x20, as the bindings and the insert keys read them.
uint32_t ModifierKeys() { return GetModifierFlags() & (4u | 8u | 0x20u); }

// The key of a sort compared: negative when a comes first ascending.
int CompareKeys(CtlPal::SortKey key, const uint16_t a[4], const uint16_t b[4]) {
  // Yields only a sign, because the difference of two doubles cut down to int could turn a small
  // distance into equality.
  auto cmp = [](double x, double y) { return x < y ? -1 : x > y ? 1 : 0; };
  switch (key) {
    case CtlPal::kSortIntensity:
      // Weights the sum of the channels by opacity. White at alpha 32768 gives 196605 * 32768 /
      // 65535 = 98304, the same key as an opaque grey of 32768. The sum is made in double because
      // the product would overflow an int.
      return cmp(a[3] * (double(a[0]) + a[1] + a[2]) / 65535.0, b[3] * (double(b[0]) + b[1] + b[2]) / 65535.0);
    case CtlPal::kSortRgb:
      // Red decides first, then green, blue and alpha; the indexes run 2, 1, 0, 3 because the
      // words are stored blue first.
      for (const int channel : {2, 1, 0, 3}) {
        if (a[channel] != b[channel]) return a[channel] < b[channel] ? -1 : 1;
      }
      return 0;
    case CtlPal::kSortHue:
      // Word 2 is the hue only when the colour was converted to Hsla16, which Sort does for this
      // key.
      return cmp(a[2], b[2]);
    case CtlPal::kSortAlpha:
      return cmp(a[3], b[3]);
  }
  return 0;
}
}  // namespace

CtlPal::CtlPal() : GridCtl(2, 2, 2, 2, kGridOptions, 14, 14) {}

Status CtlPal::Create(Window* parent, DWORD style, int x, int y, int width, int height, UINT id) {
  m_bounds = Preferences().CtlPal_DeadArea;
  const Status status = GridCtl::Create(parent, style | 0x0A00, 0, x, y, width, height, id);
  if (status != 0) return status;
  // Registered only after the window exists, since the target is bound to its handle; OnDestroy
  // takes the registration back.
  SetDropColorTarget(GetHandle(), 2);
  return 0;
}

void CtlPal::OnDestroy() {
  ClearDropTargets(GetHandle());
  GridCtl::OnDestroy();
}

// Sends a WM_NOTIFY with the control's own id. SendMessage returns only after the parent has
// handled it, so the header may live on the stack. Without a parent nothing is sent.
void CtlPal::Notify(UINT code) {
  const HWND parent = GetParent(GetHandle());
  if (!parent) return;
  NMHDR header{};
  header.hwndFrom = GetHandle();
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(GetHandle()));
  header.code = code;
  SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Returns a converted copy and leaves the given colour as it is, so callers can read the channels
// in another type without changing the entry.
ColorValue CtlPal::As(const ColorValue& color, ColorType type) {
  ColorValue out;
  out.type = type;
  color.To64(out, type);
  return out;
}

// Contents.

Status CtlPal::SetEntry(int index, const ColorValue& color, bool grow) {
  if (index < 0) return kStatusFailed;
  if (index < Items().Count()) {
    // An existing entry is overwritten in place, whatever grow says.
    Item(index)->color = color;
  } else {
    // Growing fills every gap with the same colour: with 3 entries, index 5 appends entries 3, 4
    // and 5. An index at or past kMaxEntries is refused before anything is added.
    if (!grow || index >= kMaxEntries) return kStatusFailed;
    while (Items().Count() <= index) AppendColor(color, false);
  }
  Refresh(false);
  NotifyChanged();
  return 0;
}

// Loops that append many colours pass false for relayout and lay the grid out once at their end
// through Refresh.
Status CtlPal::AppendColor(const ColorValue& color, bool relayout) {
  auto* item = new PaletteItem;
  item->color = color;
  Items().Insert(-1, item);
  if (relayout) Relayout();
  return 0;
}

// An index out of range fails and leaves the caller's colour untouched.
Status CtlPal::GetEntry(int index, ColorValue* color) {
  if (index < 0 || index >= Items().Count()) return kStatusFailed;
  *color = Item(index)->color;
  return 0;
}

// Returns the index of the focus entry, or -1 with the colour untouched when there is none.
// Callers test for a negative result before they use the colour.
int CtlPal::GetFocusColor(ColorValue* color) {
  auto* focus = static_cast<PaletteItem*>(Items().Focus());
  if (!focus) return -1;
  *color = focus->color;
  return Items().IndexOf(focus);
}

void CtlPal::MakeCurrent(const ColorValue& color) {
  // Without a main frame there is no current colour to set, and the call does nothing.
  if (ViewFrame* frame = MainViewFrame()) frame->GetCurrentColors().SetCurrent(color);
}

// Lays out before the parent hears of the selection, so the parent finds the new arrangement. With
// setCurrent the focus entry's colour becomes the frame's current colour first; the bulk
// replacements pass false and leave it alone.
void CtlPal::Refresh(bool setCurrent) {
  Relayout();
  ColorValue focus;
  if (setCurrent && GetFocusColor(&focus) >= 0) MakeCurrent(focus);
  Notify(kNotifySelection);
}

// Walks the entries by index and keeps the selected ones, so the result follows the grid and not
// the order in which they were picked. Blend relies on this for its two ends and Sort for its
// insertion point.
std::vector<PaletteItem*> CtlPal::SelectedInOrder() {
  std::vector<PaletteItem*> selected;
  for (int i = 0; i < Items().Count(); ++i) {
    if (Items().IsListed(Items().At(i))) selected.push_back(Item(i));
  }
  return selected;
}

// Replaces the selection by the entries from first on, cut off at the end of the list, and puts
// the focus on the first. A count of 0 clears the selection and leaves the focus where it is.
void CtlPal::SelectIndexRange(int first, int count) {
  ItemSelection& items = Items();
  items.ClearSelectedList();
  items.DropBand();
  for (int i = first; i < first + count && i < items.Count(); ++i) items.Select(items.At(i));
  if (count > 0) SetFocusItem(items.At(first), false);
}

// Commands.

void CtlPal::SetSelectionTo(const ColorValue& color) {
  for (PaletteItem* item : SelectedInOrder()) item->color = color;
  NotifyChanged();
  // The focus entry is coloured even when it is not selected, which is why CommandState enables
  // the set commands with a focus alone.
  if (auto* focus = static_cast<PaletteItem*>(Items().Focus())) {
    focus->color = color;
    MakeCurrent(color);
  }
  NotifyChanged();
  Refresh(true);
}

void CtlPal::Snap(const ColorList& list) {
  for (PaletteItem* item : SelectedInOrder()) {
    uint16_t words[4];
    Words(As(item->color, ColorType::Rgba16), words);
    // The search writes the nearest colour of the list over the words, and the entry is then
    // rebuilt from them as Rgba16, whatever type it had.
    list.FindNearest64(words);
    item->color = ColorValue::From64(words, ColorType::Rgba16);
  }
  Refresh(true);
  NotifyChanged();
}

// Runs evenly from the first selected entry to the last and overwrites those between. Both ends
// are converted to the blend type too, so the whole run ends up in one type. With Hsla16 the hue
// is mixed as a plain number and does not wrap round.
void CtlPal::Blend(ColorType type) {
  const std::vector<PaletteItem*> selected = SelectedInOrder();
  const int n = static_cast<int>(selected.size());
  // A blend needs two ends; this also keeps n - 1, the divisor below, above zero.
  if (n < 2) return;
  uint16_t first[4], last[4];
  Words(As(selected.front()->color, type), first);
  Words(As(selected.back()->color, type), last);
  selected.front()->color = ColorValue::From64(first, type);
  selected.back()->color = ColorValue::From64(last, type);
  for (int i = 1; i < n - 1; ++i) {
    uint16_t mixed[4];
    for (int c = 0; c < 4; ++c) {
      // The difference is taken in signed 64 bits because the last channel may be the smaller one.
      // With n = 5, first 0 and last 65535, step i = 1 gives 65535 * 1 / 4 = 16383, the fraction
      // being dropped.
      mixed[c] = static_cast<uint16_t>(first[c] + (int64_t(last[c]) - first[c]) * i / (n - 1));
    }
    selected[static_cast<size_t>(i)]->color = ColorValue::From64(mixed, type);
  }
  NotifyChanged();
  Refresh(true);
}

void CtlPal::MakeGrayscale() {
  for (PaletteItem* item : SelectedInOrder()) {
    uint16_t words[4];
    Words(As(item->color, ColorType::Rgba16), words);
    // The plain mean of the three colour channels, without weights for brightness: pure red gives
    // 65535 / 3 = 21845. The sum is widened to 32 bits since three 16-bit channels do not fit in
    // 16. Alpha is kept.
    const uint16_t grey = static_cast<uint16_t>((uint32_t(words[0]) + words[1] + words[2]) / 3);
    item->color = Rgba16(grey, grey, grey, words[3]);
  }
  NotifyChanged();
  Refresh(true);
}

void CtlPal::InsertSystemColors() {
  const int first = Items().Count();
  for (int index = 0; index <= 24; ++index) {
    const COLORREF system = GetSysColor(index);
    // GetSysColor returns red in the low byte, while this value needs blue there, so the bytes are
    // repacked with full alpha: red 0x40, green 0x80, blue 0xC0 becomes 0xFF4080C0.
    const uint32_t bgra = 0xFF000000u | (uint32_t(GetRValue(system)) << 16) | (uint32_t(GetGValue(system)) << 8) |
                          GetBValue(system);
    AppendColor(ColorValue::From32(bgra, ColorType::Rgba8), false);
  }
  // The count must match the loop above, whose indexes 0 to 24 add 25 entries, so that just the
  // new colours end up selected.
  SelectIndexRange(first, 25);
  NotifyChanged();
  Refresh(true);
}

// Discards the whole list and builds the 6 x 6 x 6 = 216 colours of the web palette, blue changing
// fastest and red slowest.
void CtlPal::ReplaceByWebSafe() {
  RemoveAll(false);
  for (int red = 0; red < 6; ++red) {
    for (int green = 0; green < 6; ++green) {
      for (int blue = 0; blue < 6; ++blue) {
        // Steps of 0x33 in 8 bits, widened by 257 so that the byte fills both halves: 1 gives
        // 13107 (0x3333) and 5 gives exactly 65535.
        auto step = [](int n) { return static_cast<uint16_t>(n * 0x33 * 257); };
        AppendColor(Rgba16(step(red), step(green), step(blue), kFull), false);
      }
    }
  }
  NotifyChanged();
  Refresh(false);
}

// Sorts the selection when it holds at least two entries, otherwise the whole list. The colours
// are copied out, the old entries removed and new ones inserted as Rgba16. The picking loop goes
// through the colours once for each position, so the time grows with the square of their number.
Status CtlPal::Sort(SortKey key) {
  std::vector<PaletteItem*> sources = SelectedInOrder();
  const bool onSelection = sources.size() > 1;
  if (!onSelection) {
    sources.clear();
    for (int i = 0; i < Items().Count(); ++i) sources.push_back(Item(i));
  }
  if (sources.empty()) return kStatusFailed;
  const ColorType keyType = key == kSortHue ? ColorType::Hsla16 : ColorType::Rgba16;
  std::vector<ColorValue> colors;
  for (PaletteItem* item : sources) colors.push_back(As(item->color, keyType));
  const bool ascending = Preferences().CtlPal_SortDirection == 1;
  std::vector<bool> used(colors.size(), false);
  std::vector<ColorValue> sorted;
  for (size_t position = 0; position < colors.size(); ++position) {
    uint16_t best[4];
    // Starts from the largest key when ascending and the smallest when descending. As the
    // comparison below accepts equality, the first unused colour is taken whatever its key.
    std::fill(best, best + 4, ascending ? kFull : 0);
    int found = -1;
    for (size_t i = 0; i < colors.size(); ++i) {
      if (used[i]) continue;
      uint16_t words[4];
      Words(colors[i], words);
      const int order = CompareKeys(key, words, best);
      // Equal keys take the last of them first.
      if (ascending ? order <= 0 : order >= 0) {
        found = static_cast<int>(i);
        std::copy(words, words + 4, best);
      }
    }
    if (found < 0) {
      found = static_cast<int>(std::find(used.begin(), used.end(), false) - used.begin());
    }
    used[static_cast<size_t>(found)] = true;
    sorted.push_back(As(colors[static_cast<size_t>(found)], ColorType::Rgba16));
  }
  int index = 0;
  if (!onSelection) {
    RemoveAll(false);
  } else {
    // Read before the removal, which ends the use of the sources pointers. A scattered selection
    // comes back as one block: entries 2, 5 and 7 return at 2, 3 and 4.
    index = Items().IndexOf(sources.front());
    RemoveSelectedItems(true);
  }
  InsertColors(sorted, index);
  NotifyChanged();
  return 0;
}

// Puts the colours in as new Rgba16 entries starting at index, selects just those and makes the
// first the focus and current colour. The limit of kMaxEntries is not checked here; PasteAt cuts
// its colours beforehand.
void CtlPal::InsertColors(const std::vector<ColorValue>& colors, int index) {
  // A negative index becomes the position of the last entry, or 0 in an empty list; an index past
  // the end is pulled back to the end.
  if (index < 0) index = std::max(0, Items().Count() - 1);
  index = std::min(index, Items().Count());
  std::vector<PUISelItem*> items;
  for (const ColorValue& color : colors) {
    auto* item = new PaletteItem;
    item->color = As(color, ColorType::Rgba16);
    items.push_back(item);
  }
  Items().InsertRange(index, items);
  SelectIndexRange(index, static_cast<int>(colors.size()));
  Refresh(true);
}

// Changes the colour only when the dialog ends with OK. The keyboard focus returns to the list in
// either case.
bool CtlPal::ChooseColor(ColorValue& color) {
  ChooseColorDlg dialog(color);
  const bool chosen = dialog.DoModal(0, GetHandle()) == IDOK;
  if (chosen) color = dialog.GetColor();
  SetFocus(GetHandle());
  return chosen;
}

void CtlPal::EditSelection() {
  ColorValue color;
  // The dialog opens with the focus entry's colour, so without a focus there is nothing to edit.
  // The chosen colour then goes to every selected entry.
  if (GetFocusColor(&color) < 0 || !ChooseColor(color)) return;
  NotifyChanged();
  for (PaletteItem* item : SelectedInOrder()) item->color = color;
  Refresh(true);
}

// Decides from the selection, focus and list size whether a command can run. The result is a set
// of kEnabled and kChecked bits, 0 for disabled, or kNotHandled for ids that are not the palette's
// own.
int32_t CtlPal::CommandState(UINT command) {
  const size_t selected = Items().Selected().size();
  const bool any = Items().Count() > 0;
  const bool itemsOrFocus = selected > 0 || Items().Focus();
  switch (command) {
    case kToWebSafe:
    case kToWebSafeToo:
    case kToWindows:
    case kToBlackBody:
    case kGrayscale:
      return selected >= 1 ? kEnabled : 0;
    case kRgbBlend:
    case kHslBlend:
      return selected >= 2 ? kEnabled : 0;
    case kSystemColors:
    case kWebSafePalette:
    case kPreferences:
      return kEnabled;
    case kModify:
    case kSetBlack:
    case kSetWhite:
    case kSetClearBlack:
    case kSetClearWhite:
    case kSetOutline:
    case kSetFill:
    case kSetBackground:
    case kSetCustom:
      return itemsOrFocus ? kEnabled : 0;
    case kByIntensity:
    case kByRgb:
    case kByHue:
    case kByAlpha:
    case kClearAll:
      return any ? kEnabled : 0;
    case kAscending:
      // The sort direction is stored as 1 for ascending and 0 for descending; the check mark shows
      // it and the next Sort reads it.
      return kEnabled | (Preferences().CtlPal_SortDirection == 1 ? kChecked : 0);
    case kDescending:
      return kEnabled | (Preferences().CtlPal_SortDirection == 0 ? kChecked : 0);
    case kCmdPaste:
      return ColorList::ClipboardHasPalette() ? kEnabled : 0;
    default:
      if (command >= kReplaceOutline && command <= kReplaceCurrent) return Items().Focus() ? kEnabled : 0;
      return kNotHandled;
  }
}

// Returns FALSE for unknown and for disabled commands alike. TRUE means the command was dealt
// with, even if the user cancelled a dialog or no frame was there to ask.
BOOL CtlPal::RunCommand(UINT command) {
  const int32_t state = CommandState(command);
  if (state == kNotHandled || !(state & kEnabled)) return FALSE;
  ColorValue color;
  switch (command) {
    case kToWebSafe:
    case kToWebSafeToo:
    case kToWindows:
    case kToBlackBody: {
      ColorList list;
      const Status made = command == kToWindows     ? list.MakeWindows16()
                          : command == kToBlackBody ? list.MakeBlackBody(256)
                                                    : list.MakeWebSafe();
      // If the colour table cannot be made, the entries stay as they were.
      if (made == 0) Snap(list);
      return TRUE;
    }
    case kRgbBlend:
      Blend(ColorType::Rgba16);
      return TRUE;
    case kHslBlend:
      Blend(ColorType::Hsla16);
      return TRUE;
    case kGrayscale:
      MakeGrayscale();
      return TRUE;
    case kSystemColors:
      InsertSystemColors();
      return TRUE;
    case kModify:
      EditSelection();
      return TRUE;
    case kWebSafePalette:
      ReplaceByWebSafe();
      return TRUE;
    case kByIntensity:
    case kByRgb:
    case kByHue:
    case kByAlpha:
      Sort(static_cast<SortKey>(command - kByIntensity));
      return TRUE;
    case kAscending:
    case kDescending:
      // Changes only the stored preference; the entries keep their order until a sort command is
      // run.
      Preferences().CtlPal_SortDirection = command == kAscending ? 1 : 0;
      return TRUE;
    case kSetBlack:
      SetSelectionTo(Rgba16(0, 0, 0, kFull));
      return TRUE;
    case kSetWhite:
      SetSelectionTo(Rgba16(kFull, kFull, kFull, kFull));
      return TRUE;
    case kSetClearBlack:
      SetSelectionTo(Rgba16(0, 0, 0, 0));
      return TRUE;
    case kSetClearWhite:
      SetSelectionTo(Rgba16(kFull, kFull, kFull, 0));
      return TRUE;
    case kSetOutline:
    case kSetFill:
    case kSetBackground: {
      ViewFrame* frame = MainViewFrame();
      if (!frame) return TRUE;
      CurrentColors& colors = frame->GetCurrentColors();
      color = command == kSetOutline ? colors.Outline() : command == kSetFill ? colors.Fill() : colors.GetBackground();
      SetSelectionTo(As(color, ColorType::Rgba16));
      return TRUE;
    }
    case kSetCustom:
      // With a selection but no focus the dialog starts from transparent black.
      if (GetFocusColor(&color) < 0) color = ColorValue::From32(0, ColorType::Rgba8);
      if (ChooseColor(color)) SetSelectionTo(color);
      return TRUE;
    case kClearAll:
      RemoveAll(true);
      NotifyChanged();
      return TRUE;
    case kPreferences:
      if (ViewFrame* frame = MainViewFrame()) frame->RunPreferencesSheet(kPalettePreferencesPage);
      return TRUE;
    case kCmdPaste:
      PasteAt(Items().IndexOf(Items().Focus()));
      return TRUE;
    default:
      if (command >= kReplaceOutline && command <= kReplaceCurrent && GetFocusColor(&color) >= 0) {
        DoColorPickCommand(command, color);
        return TRUE;
      }
      return FALSE;
  }
}

BOOL CtlPal::OnItemCommand(UINT command) {
  if (RunCommand(command)) return TRUE;
  return GridCtl::OnItemCommand(command);
}

int32_t CtlPal::GetItemCommandState(UINT command) {
  const int32_t state = CommandState(command);
  // Only ids unknown here reach the base class, so a command this list has disabled cannot be
  // enabled again by it.
  return state != kNotHandled ? state : GridCtl::GetItemCommandState(command);
}

BOOL CtlPal::PrepareMenu(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu) {
  // Mode 1 gets no menu, mode 2 the one for the free space and any other mode the one for an
  // entry. A menu that fails to load is not shown either.
  if (menuMode == 1) return FALSE;
  if (menu.Load(menuMode == 2 ? kFreeSpaceMenu : kItemMenu) != 0) return FALSE;
  PUISel::PrepareMenu(window, x, y, hit, menuMode, menu);
  return TRUE;
}

int32_t CtlPal::GetCommandState(uint32_t command, HWND window, int x, int y, int32_t hit, int32_t menuMode) {
  const int32_t state = CommandState(command);
  return state != kNotHandled ? state : GridCtl::GetCommandState(command, window, x, y, hit, menuMode);
}

BOOL CtlPal::OnMenuCommand(HWND window, int x, int y, int32_t hit, int32_t menuMode, Menu& menu, UINT command) {
  // Paste is taken out before RunCommand, which would insert at the focus entry. Here the click
  // position counts: the colours take the index of the entry found there, or go to the end when
  // there is none.
  if (command == kCmdPaste) {
    LocateDrop(x, y);
    const int index = DropAfter() ? Items().IndexOf(DropAfter()) : Items().Count();
    if (CommandState(command) & kEnabled) PasteAt(index);
    return TRUE;
  }
  if (RunCommand(command)) return TRUE;
  return GridCtl::OnMenuCommand(window, x, y, hit, menuMode, menu, command);
}

BOOL CtlPal::OnContextMenuOutside(HWND, int, int) { return TRUE; }

// Items.

PUISelItem* CtlPal::CreateItemAt(int) { return new PaletteItem; }

// With a modifier key held the new entry takes a frame colour without a dialog: Shift the outline,
// else Ctrl the fill, else Alt the background. Otherwise the user picks a colour, which also
// becomes the current one.
PUISelItem* CtlPal::NewItem(int) {
  auto* item = new PaletteItem;
  const uint32_t keys = ModifierKeys();
  ViewFrame* frame = MainViewFrame();
  if (keys && frame) {
    CurrentColors& colors = frame->GetCurrentColors();
    item->color = (keys & 4) ? colors.Outline() : (keys & 8) ? colors.Fill() : colors.GetBackground();
    NotifyChanged();
    return item;
  }
  ColorValue color = item->color;
  if (!ChooseColor(color)) {
    // The entry is not in the list yet, so a cancelled dialog has to free it here; null tells the
    // caller that there is nothing to insert.
    delete item;
    return nullptr;
  }
  item->color = color;
  MakeCurrent(color);
  NotifyChanged();
  return item;
}

Status CtlPal::SetItemValue(PUISelItem* item, DragPayload* value) {
  // Only a colour payload can fill an entry. The cast gives null for other kinds and for a null
  // value, and the entry then keeps its colour.
  auto* payload = dynamic_cast<ColorDragPayload*>(value);
  if (!payload) return kStatusFailed;
  static_cast<PaletteItem*>(item)->color = payload->color;
  return 0;
}

// Edits just the activated entry, while EditSelection gives the chosen colour to the whole
// selection.
void CtlPal::ActivateItem(PUISelItem* item) {
  auto* cell = static_cast<PaletteItem*>(item);
  ColorValue color = cell->color;
  if (!ChooseColor(color)) return;
  cell->color = color;
  MakeCurrent(color);
  NotifyChanged();
  Refresh(true);
}

void CtlPal::OnFocusChanged(PUISelItem* item, UINT cause) {
  // A button press moves the focus without any report or change of the current colour. For clicks
  // the action is chosen in OnItemClick, when the button is released.
  if (cause == WM_LBUTTONDOWN || cause == WM_RBUTTONDOWN || cause == WM_MBUTTONDOWN) return;
  Notify(kNotifySelection);
  // Moving through the entries by keyboard makes each one reached the current colour. Other causes
  // are only reported to the parent.
  if ((cause == WM_KEYDOWN || (cause & kByKeyboard)) && item) MakeCurrent(static_cast<PaletteItem*>(item)->color);
}

void CtlPal::DeleteSelected() {
  // Set while RunDropCommand runs: a removal that is part of a drop must not ask the user, and the
  // change is reported there after the whole command.
  if (m_dropping) {
    RemoveSelection();
    return;
  }
  AppServices* services = AppServices::Get();
  if (!services) return;
  const String question = TextOf(kDeleteQuestion);
  const int answer = services->ShowMessageBox(GetHandle(), question.c_str(), services->GetTitle().c_str(),
                                              MB_YESNOCANCEL | MB_ICONQUESTION, kMsgBoxRemember, kDeleteBoxId);
  if (answer != IDYES) return;
  RemoveSelection();
  NotifyChanged();
}

BOOL CtlPal::OnItemClick(PUISelItem* item, UINT message) {
  const bool leftOrMiddle = message == WM_LBUTTONUP || message == WM_MBUTTONUP;
  // When the context menu preference is on, only the left and middle buttons trigger an action.
  // The release of the right one is left unhandled.
  if (!item || (Preferences().CtlPal_ContextMenu != 0 && !leftOrMiddle)) return FALSE;
  // The preference maps a button message and the held modifiers to an action; a negative result
  // means that the combination is not assigned.
  const int32_t action = FindColorPickAction(Preferences().CtlPal_MouseAction, message, ModifierKeys());
  if (action < 0) return FALSE;
  DoColorPickAction(action, static_cast<PaletteItem*>(item)->color);
  return TRUE;
}

BOOL CtlPal::GetTipText(PUISelItem* item, String* text, int, int) {
  if (!item) return FALSE;
  const FrameSettings& settings = Preferences();
  // A tip is shown only if the formatting succeeds and gives some text.
  return FormatColorText(&static_cast<PaletteItem*>(item)->color, *text, settings.Colors_Display_Type,
                         settings.Colors_Display_Format,
                         static_cast<int>(settings.Colors_Display_DecimalPlaces)) == 0 &&
                 !text->IsEmpty()
             ? TRUE
             : FALSE;
}

// Clipboard.

Status CtlPal::Copy() {
  std::vector<PaletteItem*> chosen = SelectedInOrder();
  // With nothing selected the whole list is copied.
  if (chosen.empty()) {
    for (int i = 0; i < Items().Count(); ++i) chosen.push_back(Item(i));
  }
  ColorList list;
  if (list.Alloc(static_cast<int32_t>(chosen.size()), nullptr) != 0) return kStatusFailed;
  for (size_t i = 0; i < chosen.size(); ++i) {
    uint16_t words[4];
    Words(As(chosen[i]->color, ColorType::Rgba16), words);
    // The list entry takes red first while the words hold blue first, so the outer two colour
    // channels change places. PasteAt reads the entries in the same red-first order.
    const uint16_t rgba[4] = {words[2], words[1], words[0], words[3]};
    list.SetEntry64(static_cast<int32_t>(i), rgba);
  }
  return list.CopyToClipboard(GetHandle());
}

Status CtlPal::Cut() {
  const Status copied = Copy();
  // A failed copy ends the cut before anything is removed, so the colours are not lost.
  if (copied != 0) return copied;
  RemoveSelection();
  NotifyChanged();
  Refresh(true);
  return 0;
}

Status CtlPal::PasteAt(int index) {
  ColorList list;
  const Status pasted = list.PasteFromClipboard();
  if (pasted != 0) return pasted;
  std::vector<ColorValue> colors;
  // Counts the existing entries and those already collected against kMaxEntries. Colours beyond
  // the limit are left out without an error.
  for (int32_t i = 0; i < list.Count() && Items().Count() + static_cast<int>(colors.size()) < kMaxEntries; ++i) {
    uint16_t rgba[4];
    list.GetEntry64(i, rgba);
    colors.push_back(Rgba16(rgba[0], rgba[1], rgba[2], rgba[3]));
  }
  InsertColors(colors, index);
  NotifyChanged();
  return 0;
}

// Painting.

void CtlPal::DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) {
  const ColorValue& color = static_cast<PaletteItem*>(item)->color;
  uint16_t words[4];
  Words(As(color, ColorType::Rgba16), words);
  // Keeps the high byte of each 16-bit channel and packs alpha on top and blue at the bottom:
  // 0x80FF becomes 0x80.
  const uint32_t argb = (uint32_t(words[3] >> 8) << 24) | (uint32_t(words[2] >> 8) << 16) |
                        (uint32_t(words[1] >> 8) << 8) | (words[0] >> 8);
  if (state == kDrawMask) {
    const HBRUSH grey = CreateSolidBrush(kDraggedGrey);
    FillRect(dc, &cellRect, grey);
    DeleteObject(grey);
    return;
  }
  // The drag image is the plain colour over the full cell, without the edge, margins or marks of
  // the normal drawing.
  if (state == kDrawImage) {
    DrawAlphaChecker(dc, cellRect, argb, 4);
    return;
  }
  RECT edge = itemRect;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  // The sunken edge is two pixels thick on each side, so the colour starts inside it and does not
  // paint over it.
  const RECT inside{itemRect.left + 2, itemRect.top + 2, itemRect.right - 2, itemRect.bottom - 2};
  DrawAlphaChecker(dc, inside, argb, 4);
  if (state == kDrawNormal) {
    const COLORREF back = SetBkColor(dc, GetItemBackColor(item));
    // Four strips cover the cell around the entry. The top and bottom ones span the full width and
    // the side ones only the height of the entry, so none overlap.
    const RECT margins[4] = {{cellRect.left, cellRect.top, cellRect.right, itemRect.top},
                             {cellRect.left, itemRect.bottom, cellRect.right, cellRect.bottom},
                             {cellRect.left, itemRect.top, itemRect.left, itemRect.bottom},
                             {itemRect.right, itemRect.top, cellRect.right, itemRect.bottom}};
    for (const RECT& margin : margins) {
      if (margin.right > margin.left && margin.bottom > margin.top) {
        // An opaque text call with no characters just fills the rectangle with the background
        // colour, which spares a brush.
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &margin, "", 0, nullptr);
      }
    }
    SetBkColor(dc, back);
    return;
  }
  const COLORREF back = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  if (state == kDrawDropOnto) {
    DrawRectFrame(dc, cellRect);
  } else if (state == kDrawMarkAfter) {
    // The right edge of a rectangle lies outside it, so right - 1 is the last column of the cell.
    // Together with right - 2 it makes a mark two pixels wide.
    DrawVertLine(dc, cellRect.top, cellRect.bottom, cellRect.right - 1);
    DrawVertLine(dc, cellRect.top, cellRect.bottom, cellRect.right - 2);
  } else if (state == kDrawMarkBefore) {
    DrawVertLine(dc, cellRect.top, cellRect.bottom, cellRect.left);
    DrawVertLine(dc, cellRect.top, cellRect.bottom, cellRect.left + 1);
  }
  SetBkColor(dc, back);
}

// Dragging colours out.

int32_t CtlPal::HitTest(HWND window, int x, int y) {
  const int32_t hit = GridCtl::HitTest(window, x, y);
  // Called on each hit test so that a drag leaving the list is followed; the hit code itself is
  // returned unchanged.
  TrackDragOutside(*this, window, x, y, hit);
  return hit;
}

HCURSOR CtlPal::CursorForHit(HWND window, int32_t hit) {
  if (const HCURSOR cursor = DragCursorOutside(*this, window, hit)) return cursor;
  return GridCtl::CursorForHit(window, hit);
}

void CtlPal::Drop(HWND window, int x, int y, uint32_t keys, int32_t, BOOL ask) {
  // Makes one payload for each selected entry, in list order. The source kind passed below is what
  // a palette compares with the high word of keys when the colours are dropped on it.
  for (PaletteItem* item : SelectedInOrder()) {
    RefPtr<ColorDragPayload> payload(new ColorDragPayload);
    payload->color = item->color;
    AddPayload(payload.Get());
  }
  TrackPayloads(*this, window, x, y, keys, ask, kDragSourcePalette);
}

// Dropping colours on the list.

bool CtlPal::HasColorItemAt(POINT client) { return HitItem(GetHandle(), client.x, client.y, false) != nullptr; }

BOOL CtlPal::IsDropTargetWindow(HWND window) { return IsColorListTarget(window) ? TRUE : FALSE; }

BOOL CtlPal::ShowsDragImage(HWND window) { return IsColorListTarget(window) ? TRUE : FALSE; }

BOOL CtlPal::IsDropFromSelf(DragSource* source, int) {
  return source == static_cast<DragSource*>(this) ? TRUE : FALSE;
}

int32_t CtlPal::GetDropCommandState(UINT command, DragSource* source, int x, int y, uint32_t keys, int mode,
                                    const DragPayloads& payloads) {
  // Replacing needs a colour to replace with, so the command is disabled when the drag carries
  // none.
  if (command == kCmdDropReplace && payloads.empty()) return 0;
  return GridCtl::GetDropCommandState(command, source, x, y, keys, mode, payloads);
}

int CtlPal::Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) {
  // Has to come first: DropKindNow reads what this call finds out about the cell under the point.
  LocateDrop(x, y);
  const uint32_t kind = keys >> 16;
  const bool onto = DropKindNow() == kDropOnto;
  UINT command = 0;
  if (kind == kDragSourcePalette) {
    // Colours from a palette are moved, before the entry they are dropped on or to the place
    // between entries. Those from a swatch or cylinder replace the entry hit or are copied in
    // between. Other sources are ignored.
    command = onto ? kCmdDropMoveBefore : kCmdDropMoveHere;
  } else if (kind == kDragSourceSwatch || kind == kDragSourceCylinder) {
    command = onto ? kCmdDropReplace : kCmdDropCopyHere;
  } else {
    return 0;
  }
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

void CtlPal::BuildDropMenu(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                           HMENU menu) {
  LocateDrop(x, y);
  const uint32_t kind = keys >> 16;
  const bool onto = DropKindNow() == kDropOnto;
  UINT id = 0;
  UINT byDefault = 0;
  if (kind == kDragSourcePalette) {
    id = onto ? kMenuItemDrag : kMenuClientDrag;
    // The default entry is the command that Drop would run for the same source and place, so the
    // two choices must be kept in step.
    byDefault = onto ? kCmdDropMoveBefore : kCmdDropMoveHere;
  } else if (kind == kDragSourceSwatch || kind == kDragSourceCylinder) {
    id = onto ? kSwatchItemDropMenu : kSwatchClientDropMenu;
    byDefault = onto ? kCmdDropReplace : kCmdDropCopyHere;
  } else {
    return;
  }
  if (CopyMenuItems(id, menu) != 0) return;
  SetMenuDefaultItem(menu, byDefault, FALSE);
  UpdateDropMenuStates(source, x, y, keys, mode, payloads, menu);
}

int CtlPal::DropMenuCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                            HMENU, UINT command) {
  return static_cast<int>(RunDropCommand(source, x, y, keys, mode, payloads, command));
}

Status CtlPal::RunDropCommand(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads,
                              UINT command) {
  if (command != 2 && (command < kCmdDropCopyHere || command > kCmdDropReplace)) return kStatusFailed;
  // While this is set, DeleteSelected removes entries without asking. It is cleared right after
  // the command, before the status is looked at, so a failed drop does not leave later deletions
  // unasked.
  m_dropping = true;
  const Status status = OnDropCommand(source, x, y, keys, mode, payloads, command);
  m_dropping = false;
  if (status != 0) return kStatusFailed;
  NotifyChanged();
  const bool move = command == kCmdDropMoveHere || command == kCmdDropMoveBefore || command == kCmdDropMoveAfter;
  auto* from = dynamic_cast<CtlPal*>(source);
  // A move between two palettes takes the dragged colours out of the source list here, once they
  // have arrived. Within one list this step must not run, as it would remove the current selection
  // of the list just dropped on. A source that is no palette gives null.
  if (move && from && from != this) {
    from->RemoveSelection();
    from->NotifyChanged();
    from->Relayout();
  }
  return kStatusFailed;
}
