/*
 * Fills a dialog with the blend settings of one layer and turns the user's input into layer
 * operations. ShowLayer copies the settings out under the data's lock and compares them with the
 * other selected layers, so that differing values can be shown as mixed. Input enters through
 * DialogProc: a blend choice is submitted at once, while slider messages write straight into the
 * document's data until a release message ends them. m_live and m_backup carry the state between
 * the first move and the release, and must be set and cleared together.
 */
#include "panels/dock/LayerAttributesPane.h"

#include <vector>

#include "framework/controls/format/FormatNumber.h"
#include "imaging/pixels/BlendMode.h"
#include "imaging/pixels/BlendModeTable.h"
#include "operations/params/LayerParams.h"
#include "panels/lists/CtlLayer.h"
#include "platform/controls.h"
#include "platform/listcontrols.h"
#include "platform/notify.h"
#include "views/documents/Document.h"
#include "views/windows/ImageWin.h"

namespace {
constexpr DWORD kSliderStyle = 0x50010000;
constexpr uint32_t kNormalMode = 11;
constexpr uint32_t kShowsOpacity = 1;
constexpr uint32_t kShowsTolerance = 2;
constexpr uint32_t kWholeWithUnit = 0x2000000;
constexpr UINT kBlendProgress = 5399, kBlendUndo = 6447;
constexpr UINT kOpacityProgress = 5400, kOpacityUndo = 6448;
constexpr UINT kToleranceProgress = 5401, kToleranceUndo = 6449;
constexpr uint32_t kFullTolerance16 = 196605;
constexpr uint32_t kFullTolerance8 = 765;
// The live redraw of every window of the document.
constexpr uint32_t kLiveChanged = 0x80;
constexpr uint32_t kLiveInvalid = 8;

// Adding 0.5 before the cast rounds to the nearest step instead of cutting down: 25 percent is
// 16383.75, plus 0.5 is 16384.25, stored as 16384. The 8-bit form of the same 25 percent is 63.75,
// stored as 64.
uint16_t Opacity16(int32_t percent) { return static_cast<uint16_t>(percent * 65535 * 0.01 + 0.5); }
uint8_t Opacity8(int32_t percent) { return static_cast<uint8_t>(percent * 255 * 0.01 + 0.5); }
// Full tolerance is three times the opacity maximum, so the results need wider types than the
// opacity ones: 100 percent gives 196605 here and 765 in the 8-bit scale's counterpart. The
// product is unsigned, so percent must not be negative.
uint32_t Tolerance16(int32_t percent) { return static_cast<uint32_t>(percent * kFullTolerance16 * 0.01 + 0.5); }
uint16_t Tolerance8(int32_t percent) { return static_cast<uint16_t>(percent * kFullTolerance8 * 0.01 + 0.5); }
}  // namespace

// Both arguments are kept as references and must outlive the pane.
LayerAttributesPane::LayerAttributesPane(CtlLayer& list, LayerAttributesSubmitter& submitter)
    : m_list(list), m_submitter(submitter), m_opacity(0, 0, 100, 10, 1, 1), m_tolerance(0, 0, 100, 10, 1, 1) {}

Status LayerAttributesPane::Create(HWND parent) { return CreateModeless(kTemplate, parent, 0); }

// Null when the list shows no window or the window's document is of another class, so each caller
// tests the result.
Document* LayerAttributesPane::ListDocument() const {
  ImageWin* window = m_list.ShownWindow();
  return window ? dynamic_cast<Document*>(window->GetDoc()) : nullptr;
}

// The items carry their name alone, without a mode number. ModeOfItem therefore finds the mode
// again by looking the name up in the same table.
void LayerAttributesPane::FillBlendList() {
  const HWND list = GetDlgItem(GetHandle(), kBlendList);
  uint32_t index = 0;
  BlendModeEntry entry{};
  while (BlendModeTable::Next(index, entry) == 0) {
    String name;
    BlendModeTable::EntryName(entry, name);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

int LayerAttributesPane::FindModeItem(uint32_t mode) {
  const HWND list = GetDlgItem(GetHandle(), kBlendList);
  const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
  for (int item = 0; item < count; ++item) {
    if (ModeOfItem(item) == mode) return item;
  }
  // CB_SETCURSEL takes -1 as "no selection", so ShowLayer can pass this result on unchecked.
  return -1;
}

uint32_t LayerAttributesPane::ModeOfItem(int item) {
  char text[128] = {};
  SendMessageA(GetDlgItem(GetHandle(), kBlendList), CB_GETLBTEXT, static_cast<WPARAM>(item),
               reinterpret_cast<LPARAM>(text));
  BlendModeEntry entry{};
  return BlendModeTable::FindByName(text, entry) == 0 ? entry.mode : kNormalMode;
}

void LayerAttributesPane::ShowRows(bool opacity, bool tolerance) {
  const HWND pane = GetHandle();
  // The six controls change visibility in one deferred pass. DeferWindowPos may return a different
  // handle, so the batch has to be taken over at each step.
  HDWP batch = BeginDeferWindowPos(6);
  for (const UINT id : {kOpacityLabel, kOpacitySlider, kOpacityValue, kToleranceLabel, kToleranceSlider,
                        kToleranceValue}) {
    const bool shown = id == kOpacityLabel || id == kOpacitySlider || id == kOpacityValue ? opacity : tolerance;
    batch = DeferWindowPos(batch, GetDlgItem(pane, static_cast<int>(id)), HWND(), 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                               (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  EndDeferWindowPos(batch);
}

void LayerAttributesPane::SetPercentLabel(UINT label, const SliderField& slider, bool mixed) {
  String text;
  // Mixed values leave the text empty, since no single number holds for all the selected layers.
  if (!mixed) FormatNumber(text, slider.GetValue(), kWholeWithUnit, 0);
  char now[64] = {};
  GetDlgItemTextA(GetHandle(), static_cast<int>(label), now, sizeof(now));
  // Writing the text only when it changed spares the label a repaint at each slider step.
  if (String(now) != text) SetDlgItemTextA(GetHandle(), static_cast<int>(label), text.c_str());
}

void LayerAttributesPane::Clear() {
  ShowRows(false, false);
  SendDlgItemMessageA(GetHandle(), kBlendList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // Disabling the pane sends it WM_ENABLE, which DialogProc passes on to the child controls.
  EnableWindow(GetHandle(), FALSE);
}

void LayerAttributesPane::ShowLayer(uint32_t layer) {
  Document* document = ListDocument();
  if (!document || !document->Data() || !GetHandle()) return;
  EnableWindow(GetHandle(), document->IsBusy() ? FALSE : TRUE);
  // Keeps the document alive until the method returns, whatever the control messages below set
  // off.
  RefPtr<Document> held(document);
  DocData& data = *document->Data();
  data.Lock();
  // The list can name a layer that the data no longer has. The controls then keep their previous
  // values.
  if (static_cast<int32_t>(layer) >= data.LayerCount()) {
    data.Unlock();
    return;
  }
  // This is a copy, not a reference, so the lock can be given up before the controls are updated.
  const BlendDesc shown = data.Layer(static_cast<int32_t>(layer)).blend;
  bool modesDiffer = false, opacitiesDiffer = false, tolerancesDiffer = false;
  for (PUISelItem* item : m_list.Items().Selected()) {
    const int32_t other = static_cast<int32_t>(static_cast<LayerListItem*>(item)->layer);
    if (other >= data.LayerCount()) continue;
    const BlendDesc& blend = data.Layer(other).blend;
    modesDiffer |= blend.mode != shown.mode;
    opacitiesDiffer |= blend.opacity16 != shown.opacity16;
    tolerancesDiffer |= blend.tolerance16 != shown.tolerance16;
  }
  data.Unlock();
  // The inverse of Opacity16 with the same rounding, so a percentage survives the round trip: 25
  // is stored as 16384, which is 25.0004 percent and shows as 25 again.
  m_opacity.SetValue(static_cast<int32_t>(shown.opacity16 * 100.0 / 65535 + 0.5), TRUE, FALSE);
  m_tolerance.SetValue(static_cast<int32_t>(shown.tolerance16 * 100.0 / kFullTolerance16 + 0.5), TRUE, FALSE);
  m_opacity.SetMarked(opacitiesDiffer, FALSE);
  m_tolerance.SetMarked(tolerancesDiffer, FALSE);
  SetPercentLabel(kOpacityValue, m_opacity, opacitiesDiffer);
  SetPercentLabel(kToleranceValue, m_tolerance, tolerancesDiffer);
  // Layers with different modes may need different rows, so neither row is shown and the list has
  // no selection.
  if (modesDiffer) {
    SendDlgItemMessageA(GetHandle(), kBlendList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ShowRows(false, false);
    return;
  }
  SendDlgItemMessageA(GetHandle(), kBlendList, CB_SETCURSEL, static_cast<WPARAM>(FindModeItem(shown.mode)), 0);
  BlendModeEntry entry{};
  // A mode that the table doesn't know is treated as one with opacity. The flags are compared as
  // whole values, not as bits, so at most one row appears.
  const uint32_t flags = BlendModeTable::FindById(shown.mode, entry) == 0 ? entry.flags : kShowsOpacity;
  ShowRows(flags == kShowsOpacity, flags == kShowsTolerance);
}

void LayerAttributesPane::OnBlendChosen() {
  const HWND list = GetDlgItem(GetHandle(), kBlendList);
  int item = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
  if (item < 0) {
    item = 0;
    SendMessageA(list, CB_SETCURSEL, 0, 0);
  }
  Document* document = ListDocument();
  if (!document) return;
  RefPtr<LayerAttributesParams> params(new LayerAttributesParams);
  // The mask limits the operation to the blend mode; the other values in the parameters are left
  // as constructed.
  params->changeMask = LayerAttributesParams::kBlendMode;
  params->blendMode = ModeOfItem(item);
  m_submitter.SubmitLayerAttributes(*document, params.Get(), kBlendProgress, kBlendUndo);
}

// The selected layers and the current one.
static std::vector<int32_t> ChangedLayers(CtlLayer& list, const DocData& data) {
  // Both callers hold the data's lock, which keeps the layer count valid while the indices are
  // checked and used.
  std::vector<int32_t> layers;
  auto add = [&](const PUISelItem* item) {
    if (!item) return;
    const int32_t layer = static_cast<int32_t>(static_cast<const LayerListItem*>(item)->layer);
    if (layer < data.LayerCount()) layers.push_back(layer);
  };
  for (PUISelItem* item : list.Items().Selected()) add(item);
  // The focused layer may be selected too and then appears twice. That does no harm, as the
  // callers write the same value again or repeat a comparison.
  add(list.Items().Focus());
  return layers;
}

void LayerAttributesPane::OnSliderMoved(bool opacity, int32_t percent) {
  Document* document = ListDocument();
  if (!document || !document->Data()) return;
  DocData& data = *document->Data();
  // Only the first move of a drag takes the copy. A later one would already contain live changes
  // and could not bring back the starting state.
  if (!m_live) {
    m_backup = RefPtr<DocData>(new DocData(data.Manager()));
    data.Lock();
    data.CopyTo(*m_backup, false);
    data.Unlock();
  }
  data.Lock();
  for (int32_t layer : ChangedLayers(m_list, data)) {
    BlendDesc& blend = data.Layer(layer).blend;
    if (opacity) {
      // Both precisions are written together, because the release compares both to decide whether
      // a layer differs.
      blend.opacity16 = Opacity16(percent);
      blend.opacity8 = Opacity8(percent);
    } else {
      blend.tolerance16 = Tolerance16(percent);
      blend.tolerance8 = Tolerance8(percent);
    }
  }
  data.Unlock();
  // Never mixed here: the loop above has just given the changed layers one common value.
  SetPercentLabel(opacity ? kOpacityValue : kToleranceValue, opacity ? m_opacity : m_tolerance, false);
  m_live = true;
  document->UpdateAllWindows(kLiveChanged, kLiveInvalid, 0);
}

void LayerAttributesPane::OnSliderReleased(bool opacity) {
  Document* document = ListDocument();
  if (!document || !document->Data()) {
    // Without a document there is nothing to restore or submit, so the drag state is dropped and
    // the next move starts afresh.
    m_backup = nullptr;
    m_live = false;
    return;
  }
  const int32_t percent = (opacity ? m_opacity : m_tolerance).GetValue();
  RefPtr<LayerAttributesParams> params(new LayerAttributesParams);
  params->changeMask = opacity ? LayerAttributesParams::kOpacity : LayerAttributesParams::kTolerance;
  params->opacity = percent * 0.01;
  params->tolerance = percent * 0.01;
  RefPtr<Document> held(document);
  DocData* current = document->Data();
  current->Lock();
  bool differs = false;
  // Without a live move the layers still hold their own values, so an operation is worth
  // submitting only if one of them differs from the slider. After a live move it is submitted in
  // any case.
  if (!m_live) {
    for (int32_t layer : ChangedLayers(m_list, *current)) {
      const BlendDesc& blend = current->Layer(layer).blend;
      differs |= opacity ? blend.opacity16 != Opacity16(percent) || blend.opacity8 != Opacity8(percent)
                         : blend.tolerance16 != Tolerance16(percent) || blend.tolerance8 != Tolerance8(percent);
    }
  }
  current->Unlock();
  // The live changes go: the document's content is the one from before the drag.
  if (m_backup) {
    // The views switch to the backup before the document does, while the document still holds the
    // data that current points to; current is a plain pointer and is not used after SetData.
    m_submitter.ReplacePlayedData(current, m_backup.Get());
    document->SetData(m_backup.Get());
  }
  if (m_live || differs) {
    m_submitter.SubmitLayerAttributes(*document, params.Get(), opacity ? kOpacityProgress : kToleranceProgress,
                                      opacity ? kOpacityUndo : kToleranceUndo);
  }
  // Cleared after the submission, so IsLive stays true while a dragged change is being submitted.
  m_live = false;
  m_backup = nullptr;
}

INT_PTR LayerAttributesPane::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      FillBlendList();
      m_opacity.CreateInPlace(window, kOpacitySlider, kSliderStyle);
      m_tolerance.CreateInPlace(window, kToleranceSlider, kSliderStyle);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kBlendList && HIWORD(wParam) == CBN_SELCHANGE) {
        OnBlendChosen();
        return TRUE;
      }
      break;
    case MsgSliderValue:
      if (wParam == kOpacitySlider || wParam == kToleranceSlider) {
        OnSliderMoved(wParam == kOpacitySlider, static_cast<int32_t>(lParam));
        return TRUE;
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // A cancelled drag ends like a finished one, and releasing a key closes a change made from
      // the keyboard.
      const bool end = header->code == kSliderDragEnded || header->code == kSliderDragCancelled ||
                       header->code == kSliderKeyUp;
      if (end && (header->idFrom == kOpacitySlider || header->idFrom == kToleranceSlider)) {
        OnSliderReleased(header->idFrom == kOpacitySlider);
        return TRUE;
      }
      break;
    }
    // Windows doesn't gray the children of a disabled window, so the state is handed to each
    // direct child.
    case WM_ENABLE:
      for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        EnableWindow(child, static_cast<BOOL>(wParam));
      }
      break;
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}
