// A dialog's preset pane made over its placeholder: same rectangle, same id.
#pragma once

#include <cstdint>
#include <memory>

#include "pluginhost/ui/presets/PresetOwner.h"
#include "pluginhost/ui/presets/PresetPane.h"

// One pane in the placeholder's place; the placeholder is destroyed.
std::unique_ptr<PresetPane> CreatePresetPane(HWND dialog, UINT placeholderId, uint32_t group, PresetOwner* owner);
// Several panes over one placeholder, all hidden; the placeholder is destroyed.
void CreateHiddenPresetPanes(HWND dialog, UINT placeholderId, const uint32_t* groups, PresetOwner* owner,
                             std::unique_ptr<PresetPane>* panes, int count);
