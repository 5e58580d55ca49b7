/*
 * Runs a settings dialog from a table: the spec says which controls exist, which parameter each
 * one edits and how positions convert to stored values. Opening the dialog creates the controls.
 * User changes then reach DialogProc, which applies a slider lock if one is on and calls Changed
 * to settle the field lock, the texts and the site in that order. LoadFromParams and SaveToParams
 * carry values between the controls and the parameter array. The flag loading_ is shared by all
 * paths that move controls, so that their own notifications are not taken for user input.
 */
#include "plugins/colorfilters/SliderPage.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/fields/SliderField.h"
#include "framework/controls/format/FormatNumber.h"
#include "framework/controls/layout/DlgLayout.h"
#include "framework/controls/layout/DlgLayoutRows.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/notify.h"
#include "plugins/colorfilters/GradientBandPage.h"
#include "plugins/colorfilters/HostPane.h"
#include "plugins/colorfilters/PixelMath.h"
#include "plugins/server/objects/DialogPage.h"

namespace {

constexpr DWORD kSliderStyle = 0x50010000;
constexpr DWORD kFieldStyle = 0x50000080;

double StoredNumber(const ParamValue& value) {
  return value.type == kParamDouble ? value.d.value : value.type == kParamInt ? value.i.value : 0.0;
}

// The integer form truncates toward zero and clamps to the 32-bit range, so 2.9 is written as 2.
// The minimum and maximum are only recorded beside the value; v is not clamped to them.
void WriteNumber(ParamValue& value, double v, bool asDouble, double minimum, double maximum) {
  if (asDouble) {
    value.SetType(kParamDouble);
    value.d = {v, minimum, maximum};
  } else {
    value.SetType(kParamInt);
    value.i = {TruncClamped(v, INT32_MIN, INT32_MAX), static_cast<int32_t>(minimum), static_cast<int32_t>(maximum)};
  }
  value.animatable = 1;
}

class SliderPage final : public DialogPage {
 public:
  // The spec is copied, but its slider, field and check tables are still reached through pointers,
  // so they must outlive the page.
  SliderPage(IHostUI* site, const SliderPageSpec& spec) : site_(site), spec_(spec), pane_(site, spec_.pane) {}

  HRESULT SaveToParams(ParamValue* values) override;
  HRESULT LoadFromParams(const ParamValue* values) override;

 private:
  INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  void CreateControls(HWND window);
  // Wider pages widen the sliders, the panes and their boxes; value texts keep to the right edge.
  void RegisterLayout();
  void RefreshTexts();
  // The user changed something: the lock rule, the texts, the site.
  void Changed();
  int32_t SliderIndex(int32_t id) const;
  int32_t FieldIndex(int32_t id) const;
  bool IsCheck(int32_t id) const;
  bool Locked() const;
  // Every slider but the one at index to that one's value, without reports.
  void FollowSlider(size_t index);
  // The lock pair's other slider to the one at index, without reports.
  void FollowPair(int32_t movedId);
  void ApplyFieldLock();
  void ShowCheck(const CheckSpec& check, bool checked, uint16_t enabled);

  IHostUI* site_;
  // Must stay declared before pane_, whose constructor is handed spec_.pane: members are
  // initialised in declaration order.
  SliderPageSpec spec_;
  DlgLayout layout_;
  // Entry n belongs to spec_.sliders[n]. The list is empty before the dialog opens and shorter
  // than the table if an allocation failed, so loops over controls use its size, not sliderCount.
  std::vector<std::unique_ptr<SliderField>> sliders_;
  std::vector<std::unique_ptr<NumEdit>> fields_;
  HostPane pane_;
  std::unique_ptr<GradientBandPage> bands_;
  // True while the page itself creates or moves controls; DialogProc then drops their change
  // messages, which would otherwise report to the site and set off the lock rules again.
  bool loading_ = false;
};

// Searches only sliders that were created; -1 means the id is not one of them, which callers must
// test before indexing.
int32_t SliderPage::SliderIndex(int32_t id) const {
  for (size_t n = 0; n < sliders_.size(); ++n) {
    if (spec_.sliders[n].id == id) return static_cast<int32_t>(n);
  }
  return -1;
}

int32_t SliderPage::FieldIndex(int32_t id) const {
  for (size_t n = 0; n < fields_.size(); ++n) {
    if (spec_.fields[n].id == id) return static_cast<int32_t>(n);
  }
  return -1;
}

bool SliderPage::IsCheck(int32_t id) const {
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    // A partner id of 0 means no partner, so it is excluded before comparing; otherwise a command
    // with id 0 would match.
    if (spec_.checks[n].id == id || (spec_.checks[n].partnerId != 0 && spec_.checks[n].partnerId == id)) return true;
  }
  return false;
}

bool SliderPage::Locked() const {
  return spec_.lock.checkId != 0 && IsDlgButtonChecked(GetHandle(), spec_.lock.checkId) == BST_CHECKED;
}

void SliderPage::FollowSlider(size_t index) {
  // Checking the lock box asks for index 0 even if no slider could be created.
  if (index >= sliders_.size()) return;
  loading_ = true;
  const int32_t value = sliders_[index]->GetValue();
  for (size_t n = 0; n < sliders_.size(); ++n) {
    if (n != index) sliders_[n]->SetValue(value, TRUE, TRUE);
  }
  loading_ = false;
}

// Works in both directions: whichever slider of the pair moved is the source and the other is set
// to its value. An id outside the pair changes nothing.
void SliderPage::FollowPair(int32_t movedId) {
  const int32_t leader = SliderIndex(spec_.lock.leaderId);
  const int32_t follower = SliderIndex(spec_.lock.followerId);
  if (leader < 0 || follower < 0) return;
  const bool leaderMoved = movedId == spec_.lock.leaderId;
  if (!leaderMoved && movedId != spec_.lock.followerId) return;
  SliderField& from = *sliders_[size_t(leaderMoved ? leader : follower)];
  SliderField& to = *sliders_[size_t(leaderMoved ? follower : leader)];
  loading_ = true;
  to.SetValue(from.GetValue(), TRUE, TRUE);
  loading_ = false;
}

// Must run after anything that sets the follower's enabled state or the leader's value. While
// locked, the follower is disabled, so SaveToParams also writes its enabled flag as 0.
void SliderPage::ApplyFieldLock() {
  if (spec_.lock.rule != LockRule::kFieldFollows) return;
  const int32_t leader = FieldIndex(spec_.lock.leaderId);
  const int32_t follower = FieldIndex(spec_.lock.followerId);
  if (leader < 0 || follower < 0) return;
  NumEdit& to = *fields_[size_t(follower)];
  if (Locked()) {
    EnableWindow(to.GetHandle(), FALSE);
    to.SetValue(fields_[size_t(leader)]->GetValue(), TRUE);
  } else {
    EnableWindow(to.GetHandle(), TRUE);
  }
}

void SliderPage::RefreshTexts() {
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    String text;
    FormatNumber(text, sliders_[n]->GetValue() * s.textScale + s.textOffset, s.formatCode, s.decimals);
    if (s.textSuffix) text += s.textSuffix;
    char current[261] = {};
    GetDlgItemTextA(GetHandle(), s.textId, current, sizeof current);
    // Only a text that differs is set again, which spares the unchanged ones a repaint while a
    // slider is dragged.
    if (std::strcmp(current, text.c_str()) != 0) SetDlgItemTextA(GetHandle(), s.textId, text.c_str());
  }
}

// The lock and texts are settled before the site is told, so a site that saves from within
// OnChange gets the follower's final value.
void SliderPage::Changed() {
  ApplyFieldLock();
  RefreshTexts();
  if (site_) site_->OnChange();
}

// Only the lowest bit of enabled counts. The partner gets the opposite check state but the same
// enabled state, so a radio pair is greyed as a whole.
void SliderPage::ShowCheck(const CheckSpec& check, bool checked, uint16_t enabled) {
  const HWND window = GetHandle();
  CheckDlgButton(window, check.id, checked ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(window, check.id), (enabled & 1) != 0);
  if (check.partnerId != 0) {
    CheckDlgButton(window, check.partnerId, checked ? BST_UNCHECKED : BST_CHECKED);
    EnableWindow(GetDlgItem(window, check.partnerId), (enabled & 1) != 0);
  }
  if (check.groupId != 0) EnableWindow(GetDlgItem(window, check.groupId), (enabled & 1) != 0);
}

HRESULT SliderPage::SaveToParams(ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    ParamValue& value = values[s.paramIndex];
    // With positionOffset 1 and toParam 2, position 4 is written as (4 + 1) x 2 = 10; loading with
    // fromParam 0.5 gives 10 x 0.5 - 1 = 4 again.
    WriteNumber(value, (sliders_[n]->GetValue() + s.positionOffset) * s.toParam, s.asDouble, s.declaredMinimum,
                s.declaredMaximum);
    value.enabled = IsWindowEnabled(sliders_[n]->GetHandle()) ? 1 : 0;
  }
  for (size_t n = 0; n < fields_.size(); ++n) {
    const FieldSpec& f = spec_.fields[n];
    ParamValue& value = values[f.paramIndex];
    WriteNumber(value, fields_[n]->GetValue(), f.asDouble, f.declaredMinimum, f.declaredMaximum);
    value.enabled = IsWindowEnabled(fields_[n]->GetHandle()) ? 1 : 0;
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    const CheckSpec& check = spec_.checks[n];
    ParamValue& value = values[check.paramIndex];
    value.SetType(kParamInt);
    value.i = {IsDlgButtonChecked(GetHandle(), check.id) == BST_CHECKED ? 1 : 0, 0, 1};
    value.animatable = check.animatable;
    // Without enabledFromWindow the flag is 1 even when the box is greyed.
    value.enabled = !check.enabledFromWindow || IsWindowEnabled(GetDlgItem(GetHandle(), check.id)) ? 1 : 0;
  }
  if (bands_) bands_->GetParams(values);
  return pane_.Save(values);
}

HRESULT SliderPage::LoadFromParams(const ParamValue* values) {
  if (values == nullptr) return E_INVALIDARG;
  loading_ = true;
  // A locked pair shows its follower at the leader's stored value.
  const SliderSpec* pairLeader = nullptr;
  // The lock is read from the stored check value, not through Locked(), because the box on screen
  // still has its old state until the checks are loaded further down.
  if (spec_.lock.rule == LockRule::kSliderPair) {
    for (int32_t n = 0; n < spec_.checkCount; ++n) {
      const CheckSpec& check = spec_.checks[n];
      const int32_t leader = SliderIndex(spec_.lock.leaderId);
      if (check.id == spec_.lock.checkId && leader >= 0 && StoredNumber(values[check.paramIndex]) != 0) {
        pairLeader = &spec_.sliders[leader];
      }
    }
  }
  for (size_t n = 0; n < sliders_.size(); ++n) {
    const SliderSpec& s = spec_.sliders[n];
    const ParamValue& value = values[s.paramIndex];
    // A locked follower takes only the leader's number; its enabled state below still comes from
    // its own parameter.
    const bool follows = pairLeader && s.id == spec_.lock.followerId;
    const double stored = StoredNumber(follows ? values[pairLeader->paramIndex] : value);
    // Stored values beyond what a slider holds stay defined.
    const double position =
        (s.roundsBack ? std::round(stored * s.fromParam) : std::trunc(stored * s.fromParam)) - s.positionOffset;
    sliders_[n]->SetValue(TruncClamped(position, -(1 << 30), 1 << 30), TRUE, TRUE);
    EnableWindow(sliders_[n]->GetHandle(), (value.enabled & 1) != 0);
  }
  for (size_t n = 0; n < fields_.size(); ++n) {
    const ParamValue& value = values[spec_.fields[n].paramIndex];
    const double stored = StoredNumber(value);
    // An infinite or NaN value is shown as 0.
    fields_[n]->SetValue(std::isfinite(stored) ? stored : 0.0, TRUE);
    EnableWindow(fields_[n]->GetHandle(), (value.enabled & 1) != 0);
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    const CheckSpec& check = spec_.checks[n];
    const ParamValue& value = values[check.paramIndex];
    ShowCheck(check, StoredNumber(value) != 0, value.enabled);
  }
  if (bands_) bands_->SetParams(values);
  const HRESULT shown = pane_.Load(values);
  // Cleared before the failure return, since a flag left set would make the page ignore its user
  // from then on.
  loading_ = false;
  if (FAILED(shown)) return shown;
  // Comes after the field loop, which has just enabled or disabled the follower from its stored
  // flag; a checked lock overrides that.
  ApplyFieldLock();
  RefreshTexts();
  if (spec_.loadReports && site_) site_->OnChange();
  return S_OK;
}

void SliderPage::CreateControls(HWND window) {
  for (int32_t n = 0; n < spec_.sliderCount; ++n) {
    const SliderSpec& s = spec_.sliders[n];
    auto* slider = new (std::nothrow) SliderField(s.value, s.minimum, s.maximum, s.page, s.line, 1);
    // Stopping at the first failure, instead of skipping one entry, keeps the created sliders in
    // step with the table's indices.
    if (slider == nullptr) break;
    sliders_.emplace_back(slider);
    slider->CreateInPlace(window, static_cast<UINT>(s.id), kSliderStyle);
  }
  for (int32_t n = 0; n < spec_.fieldCount; ++n) {
    const FieldSpec& f = spec_.fields[n];
    auto* field = new (std::nothrow)
        NumEdit(f.minimum, f.maximum, f.value, f.formatCode, f.decimals, f.smallStep, f.largeStep, 0);
    if (field == nullptr) break;
    fields_.emplace_back(field);
    field->CreateInPlace(static_cast<UINT>(f.id), window, kFieldStyle);
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    const CheckSpec& check = spec_.checks[n];
    CheckDlgButton(window, check.id, check.checkedAtStart ? BST_CHECKED : BST_UNCHECKED);
    if (check.partnerId != 0) CheckDlgButton(window, check.partnerId, check.checkedAtStart ? BST_UNCHECKED : BST_CHECKED);
  }
  pane_.Create(window);
  if (spec_.bandPageId != 0) {
    bands_.reset(new (std::nothrow) GradientBandPage(site_));
    // A band editor that cannot be created is dropped, and the page goes on without it; later uses
    // test bands_ first.
    if (bands_ && !bands_->CreateOver(window, spec_.bandPageId)) bands_.reset();
  }
}

// Numeric fields get no row here, unlike sliders, group boxes, panes and the band editor.
void SliderPage::RegisterLayout() {
  std::vector<DlgLayoutItem> rows;
  for (int32_t n = 0; n < spec_.sliderCount; ++n) {
    rows.push_back(StretchedTo(spec_.sliders[n].id, spec_.sliders[n].textId));
    rows.push_back(AtRight(spec_.sliders[n].textId));
  }
  for (int32_t n = 0; n < spec_.checkCount; ++n) {
    if (spec_.checks[n].groupId != 0) rows.push_back(Stretched(spec_.checks[n].groupId));
  }
  if (spec_.pane.kind != PaneKind::kNone) rows.push_back(Stretched(spec_.pane.placeholderId));
  if (spec_.pane.groupId != 0) rows.push_back(Stretched(spec_.pane.groupId));
  if (spec_.bandPageId != 0) rows.push_back(Stretched(spec_.bandPageId));
  layout_.AddItems(rows.data(), static_cast<int>(rows.size()));
}

INT_PTR SliderPage::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT laidOut = 0;
  // The layout sees each message first, and one it handles goes no further.
  if (layout_.OnMessage(window, message, wParam, lParam, &laidOut, GetTemplateId())) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      Dialog::DialogProc(window, message, wParam, lParam);
      loading_ = true;
      CreateControls(window);
      RegisterLayout();
      loading_ = false;
      // Creation was silent, so this one call fills the value texts, applies a field lock checked
      // at start and reports the opening to the site.
      Changed();
      return TRUE;
    case MsgSliderValue: {
      const int32_t id = static_cast<int32_t>(wParam);
      const int32_t index = SliderIndex(id);
      if (loading_ || index < 0) return 0;
      // The other sliders are moved before Changed, so one user movement gives one report with all
      // values already in line.
      if (Locked() && spec_.lock.rule == LockRule::kAllSliders) FollowSlider(size_t(index));
      if (Locked() && spec_.lock.rule == LockRule::kSliderPair) FollowPair(id);
      Changed();
      return 0;
    }
    case WM_COMMAND: {
      const int32_t id = LOWORD(wParam);
      if (HIWORD(wParam) != BN_CLICKED || !IsCheck(id)) break;
      if (loading_) return 0;
      // Only a click that leaves the lock box checked moves sliders; unchecking leaves them where
      // they are.
      if (id == spec_.lock.checkId && Locked()) {
        if (spec_.lock.rule == LockRule::kAllSliders) FollowSlider(0);
        if (spec_.lock.rule == LockRule::kSliderPair) FollowPair(spec_.lock.leaderId);
      }
      Changed();
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header == nullptr) break;
      const auto from = static_cast<int32_t>(header->idFrom);
      const bool fromBands = bands_ && from == spec_.bandPageId && header->code == GradientBandPage::kChangedCode;
      // Accepts notifications from numeric fields, the pane and the band editor's own change code.
      // During loading they are still answered with TRUE, but not reported.
      if (FieldIndex(from) < 0 && !pane_.IsFrom(header->idFrom) && !fromBands) break;
      if (!loading_) Changed();
      return TRUE;
    }
    default:
      break;
  }
  return Dialog::DialogProc(window, message, wParam, lParam);
}

void SliderPage::OnDestroy() {
  // The pane and band editor are taken down before the base class handles the destruction; sliders
  // and fields stay owned by their vectors until the page object goes.
  pane_.Destroy();
  bands_.reset();
  DialogPage::OnDestroy();
}

}  // namespace

PluginPage* MakeSliderPage(IHostUI* site, const SliderPageSpec& spec) {
  return new (std::nothrow) SliderPage(site, spec);
}
