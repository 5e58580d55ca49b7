/*
 * Lets the user switch mouse bindings between two ready-made tables. The constructors only list
 * the choices, each joining two radio buttons to a context switch, a live table and its two
 * presets; the shared Fill and OnApply then walk that list. The switch alone decides which button
 * Fill checks, so OnApply sets it together with the table.
 */
#include "app/dialogs/preferences/MouseActionPages.h"

#include <algorithm>

#include "app/preferences/MouseActionPresets.h"
#include "platform/dialogs.h"

namespace {

// All three arrays share N, so a preset with a different number of rows than its table does not
// compile. The result holds bare pointers, so settings and presets must outlive the page.
template <size_t N>
MouseActionPage::Choice ChoiceOf(int standardRadio, int quickRadio, uint32_t& contextSwitch,
                                 std::array<KeyBinding, N>& table, const std::array<KeyBinding, N>& standard,
                                 const std::array<KeyBinding, N>& quick) {
  return {standardRadio, quickRadio, &contextSwitch, table.data(), standard.data(), quick.data(), N};
}

}  // namespace

void MouseActionPage::Fill() {
  for (const Choice& choice : m_choices) {
    // The range must run from the lower id to the higher, and either button may have the lower
    // one.
    CheckRadioButton(GetHandle(), std::min(choice.standardRadio, choice.quickRadio),
                     std::max(choice.standardRadio, choice.quickRadio),
                     *choice.contextSwitch != 0 ? choice.standardRadio : choice.quickRadio);
  }
}

void MouseActionPage::OnApply() {
  for (const Choice& choice : m_choices) {
    const bool standard = IsChecked(choice.standardRadio);
    // Replaces the whole table, including bindings that match neither preset.
    std::copy_n(standard ? choice.standard : choice.quick, choice.rows, choice.table);
    *choice.contextSwitch = standard ? 1 : 0;
  }
}

PPColorChooser::PPColorChooser(const PreferenceTargets& targets) : MouseActionPage(kTemplateId, targets) {
  FrameSettings& frame = *targets.frame;
  m_choices.push_back(ChoiceOf(kStandard, kQuick, frame.CtlColCl_ContextMenu, frame.CtlColCl_MouseAction,
                               mouse_presets::kColorChooserStandard, mouse_presets::kQuickPick));
}

PPSwatches::PPSwatches(const PreferenceTargets& targets) : MouseActionPage(kTemplateId, targets) {
  FrameSettings& frame = *targets.frame;
  m_choices.push_back(ChoiceOf(kStandard, kQuick, frame.CtlPal_ContextMenu, frame.CtlPal_MouseAction,
                               mouse_presets::kSwatchesStandard, mouse_presets::kQuickPick));
}

PPTools::PPTools(const PreferenceTargets& targets) : MouseActionPage(kTemplateId, targets) {
  FrameSettings& frame = *targets.frame;
  m_choices.push_back(ChoiceOf(kEyedropperStandard, kEyedropperQuick, frame.Eyedropper_ContextOnRightClick,
                               frame.Eyedropper_PickColorTable, mouse_presets::kEyedropperStandard,
                               mouse_presets::kQuickPick));
  // A second, independent pair on the same page. The id ranges of the two pairs must not overlap,
  // or checking one would clear the other.
  m_choices.push_back(ChoiceOf(kZoomStandard, kZoomQuick, frame.ZoomTool_ContextOnRightClick,
                               frame.ZoomTool_ZoomActionTable, mouse_presets::kZoomStandard,
                               mouse_presets::kZoomQuick));
}
