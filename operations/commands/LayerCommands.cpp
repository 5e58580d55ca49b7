/*
 * Carries out layer state commands directly, without submitting an operation. The stepping
 * commands share StepLayer, which computes a target index and fails when there are no layers. The
 * others are registered from two tables: one holds actions run through LayerCmds on the active
 * window, the other holds row choices for the layer panel. Handlers from the tables answer
 * kStatusOk whatever the action did.
 */
#include "operations/commands/LayerCommands.h"

#include "operations/commands/DocCommandProcessor.h"
#include "operations/layers/LayerCmds.h"

namespace {

using LayerAction = void (*)(LayerCmds& layers, OpWindow* window, int32_t index);

// The remainder takes the sign of the value, so count is added before the second one: with four
// layers, -1 gives 3 and 4 gives 0. The count must not be zero.
int32_t Wrap(int32_t value, int32_t count) { return ((value % count) + count) % count; }

// Steps through the layers: nothing to step through answers 0x40002.
Status StepLayer(CmdContext& context, int32_t step) {
  LayerCmds layers(context.processor.Frame());
  OpWindow* window = context.active.Get();
  const int32_t count = layers.GetLayerCount(window);
  // Also protects Wrap from dividing by zero.
  if (count < 1) {
    return kStatusFailed;
  }
  // Step 0 does not mean staying put: it selects the last layer.
  const int32_t target = step == 0 ? count - 1 : Wrap(layers.GetCurrentLayer(window) + step, count);
  layers.SetCurrentLayer(window, target);
  return kStatusOk;
}

}  // namespace

void InstallLayerCommands(DocCommandProcessor& processor) {
  processor.SetHandler(CmdCode::SelectLastLayer, [](CmdContext& context) { return StepLayer(context, 0); });
  processor.SetHandler(CmdCode::SelectPreviousLayer, [](CmdContext& context) { return StepLayer(context, -1); });
  processor.SetHandler(CmdCode::SelectNextLayer, [](CmdContext& context) { return StepLayer(context, 1); });

  // The actions take an index even where they ignore it, so that they all fit LayerAction. The
  // toggles read the present state and set its opposite.
  const struct {
    int32_t code;
    LayerAction action;
  } indexed[] = {
      {CmdCode::SelectFirstLayer, [](LayerCmds& l, OpWindow* w, int32_t) { l.SetCurrentLayer(w, 0); }},
      {CmdCode::SelectLayer, [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetCurrentLayer(w, i); }},
      {CmdCode::ShowOnlyLayer, [](LayerCmds& l, OpWindow* w, int32_t i) { l.ShowOnlyLayer(w, i); }},
      {CmdCode::ShowAllLayers, [](LayerCmds& l, OpWindow* w, int32_t) { l.SetAllLayersVisible(w, true); }},
      {CmdCode::ShowLayer, [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerVisible(w, true, i); }},
      {CmdCode::HideLayer, [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerVisible(w, false, i); }},
      {CmdCode::SetLayerExclusive, [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerExclusive(w, true, i); }},
      {CmdCode::ClearLayerExclusive, [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerExclusive(w, false, i); }},
      {CmdCode::ToggleLayerVisible,
       [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerVisible(w, l.IsLayerVisible(w, i) == 0, i); }},
      {CmdCode::ToggleLayerExclusive,
       [](LayerCmds& l, OpWindow* w, int32_t i) { l.SetLayerExclusive(w, l.IsLayerExclusive(w, i) == 0, i); }},
      {CmdCode::ToggleSelectedLayersVisible,
       [](LayerCmds& l, OpWindow* w, int32_t) { l.ToggleSelectedLayersVisible(w); }},
  };
  const struct {
    int32_t code;
    LayerPanel::Rows rows;
  } listSelections[] = {
      {CmdCode::SelectAllLayers, LayerPanel::Rows::kAll},
      {CmdCode::SelectNoLayers, LayerPanel::Rows::kNone},
      {CmdCode::InvertLayerSelection, LayerPanel::Rows::kInverted},
  };
  for (const auto& [code, rows] : listSelections) {
    // Acts on the panel, not on the active window, and reads no arguments.
    processor.SetHandler(code, [rows](CmdContext& context) {
      context.processor.Frame().Layers().SelectRows(rows);
      return kStatusOk;
    });
  }
  for (const auto& [code, action] : indexed) {
    // The action is captured by value because the handler outlives this local table.
    processor.SetHandler(code, [action](CmdContext& context) {
      LayerCmds layers(context.processor.Frame());
      action(layers, context.active.Get(), static_cast<int32_t>(context.args.Integer(0)));
      return kStatusOk;
    });
  }
}
