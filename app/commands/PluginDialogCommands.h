// The commands that open a plug-in's dialog: the filter dialog of a filter
// menu's kind (from its category items and the Move command), the Modify
// Selection dialog and the Transition dialog. Each submits its record only
// when the dialog ends with OK.
#pragma once

#include <cstdint>

#include "imaging/document/FrameLayerSelection.h"
#include "platform/com.h"
#include "platform/types.h"

class AnimFrame;

// The filter dialog of a menu kind (0 Effects, 1 Deformations, 2 Color
// Adjustments, 3 Render) with the class preselected (null: none); nothing
// without an active window.
void RunFilterDialog(AnimFrame& frame, uint32_t kind, const CLSID* preselect);
// Nothing without an active document.
void RunModifySelection(AnimFrame& frame, const CLSID* preselect);

// The id ranges of the filter menus' items and of the Modify submenu.
LRESULT OnFilterMenuItem(AnimFrame& frame, uint32_t id, uint32_t n);
LRESULT OnModifySelectionItem(AnimFrame& frame, uint32_t id, uint32_t n);
void OnImageMove(AnimFrame& frame);
void OnSelectionModify(AnimFrame& frame);

// The frames a transition runs between: a single selected frame k and the
// one after it, else the selection as it is; its first frame and first layer
// become the current ones.
void MakeTransitionSelection(FrameLayerSelection& selection);
// The Transition dialog on the active window's frame and layer selection.
void OnAnimationTransition(AnimFrame& frame);
