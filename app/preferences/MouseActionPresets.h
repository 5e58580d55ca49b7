// The two ready-made mouse-action tables of the colour chooser, the swatches,
// the eyedropper and the zoom tool: the standard one (the right button opens
// the context menu; also the stored defaults) and the quick one.
#pragma once

#include <cstdint>

#include "app/preferences/PreferenceRecords.h"
#include "platform/window.h"

namespace mouse_presets {

constexpr int32_t kLeftUp = static_cast<int32_t>(WM_LBUTTONUP);
constexpr int32_t kRightUp = static_cast<int32_t>(WM_RBUTTONUP);
constexpr int32_t kMiddleUp = static_cast<int32_t>(WM_MBUTTONUP);
constexpr int32_t kCtrl = 8;
constexpr int32_t kAlt = 0x20;
// An empty zoom row keeps the flag of the rows that are not zoom in or out.
constexpr KeyBinding kEmptyZoomRow{-1, -1, 1};

constexpr PickColorTable kColorChooserStandard = {kEmptyBinding,
                                                  kEmptyBinding,
                                                  kEmptyBinding,
                                                  KeyBinding{-1, kLeftUp, 0},
                                                  KeyBinding{-1, kMiddleUp, 0},
                                                  KeyBinding{kCtrl, kMiddleUp, 0}};
constexpr PickColorTable kSwatchesStandard = {
    kEmptyBinding, kEmptyBinding, kEmptyBinding, KeyBinding{-1, kLeftUp, 0}, KeyBinding{-1, kMiddleUp, 0},
    kEmptyBinding};
constexpr PickColorTable kEyedropperStandard = {kEmptyBinding,
                                                kEmptyBinding,
                                                kEmptyBinding,
                                                KeyBinding{0, -1, 0},
                                                KeyBinding{kAlt, -1, 0},
                                                KeyBinding{kCtrl, -1, 0}};
// Outline, fill and background on the left, right and middle button.
constexpr PickColorTable kQuickPick = {KeyBinding{-1, kLeftUp, 0},   KeyBinding{-1, kRightUp, 0},
                                       KeyBinding{-1, kMiddleUp, 0}, kEmptyBinding,
                                       kEmptyBinding,                kEmptyBinding};
constexpr ZoomActionTable kZoomStandard = {KeyBinding{-1, kLeftUp, 0}, KeyBinding{kCtrl, kLeftUp, 0},
                                           KeyBinding{-1, kMiddleUp, 1}, kEmptyZoomRow, kEmptyZoomRow};
constexpr ZoomActionTable kZoomQuick = {KeyBinding{-1, kLeftUp, 0}, KeyBinding{-1, kRightUp, 0},
                                        KeyBinding{-1, kMiddleUp, 1}, kEmptyZoomRow, kEmptyZoomRow};

}  // namespace mouse_presets
