// Plug-in categories and document kinds, as plug-ins declare them in GetCaps.
#pragma once

#include <cstdint>

enum PluginCategory : uint32_t {
  kCategoryImport = 0x1,
  kCategoryExport = 0x2,
  kCategoryBrush = 0x10,
  kCategoryTool = 0x100,
  kCategorySelection = 0x200,
  kCategoryPath = 0x400,
  kCategoryOutline = 0x1000,
  kCategoryFill = 0x2000,
  kCategoryRender = 0x4000,
  kCategoryEffect = 0x8000,
  kCategoryDeformation = 0x10000,
  kCategoryColorAdjustment = 0x20000,
  kCategoryTransition = 0x100000,
  kCategorySelectionFilter = 0x200000,
};

// The four filter menus: Render, Effect, Deformation, Color Adjustments.
constexpr uint32_t kCategoryFilterMenus = 0x3c000;
// The roles in which one drawing tool may be chosen: draw, select, path.
constexpr uint32_t kCategoryToolRoles = kCategoryTool | kCategorySelection | kCategoryPath;

enum DocKindMask : uint32_t {
  kDocKindBitmap = 0x1,
  kDocKindAnimation = 0x2,
  kDocKindAll = 0x3,
};

// Registry key under which the presets of one category are kept; null for a
// value that is not a single category bit.
constexpr const char* PresetCategoryKey(uint32_t category) {
  switch (category) {
    case kCategoryImport: return "ImportParams";
    case kCategoryExport: return "ExportParams";
    case kCategoryBrush: return "BrushParams";
    case kCategoryTool: return "ToolParams";
    case kCategorySelection: return "SelectionParams";
    case kCategoryPath: return "PathParams";
    case kCategoryOutline: return "OutlineParams";
    case kCategoryFill: return "FillParams";
    case kCategoryRender: return "RenderParams";
    case kCategoryEffect: return "EffectParams";
    case kCategoryDeformation: return "DeformationParams";
    case kCategoryColorAdjustment: return "ColorAdjustmentParams";
    case kCategoryTransition: return "TransitionParams";
    case kCategorySelectionFilter: return "SelectionFilterParams";
    default: return nullptr;
  }
}
