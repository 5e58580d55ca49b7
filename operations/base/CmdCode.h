// The command codes the command processor executes, beside the history
// operations 0 to 9 that CmdRecord.h names.
#pragma once

#include <cstdint>

namespace CmdCode {

// Names the integer codes that select a command. They are plain int32_t constants in ascending
// order with gaps, so a number without a name here is not necessarily free. The values themselves
// are what callers and the processor share, so renumbering one changes which command runs.
constexpr int32_t RunMenuCommand = 10;
// A lower bound, one below OpenFile; RunMenuCommand, at 10, falls outside the range it opens.
constexpr int32_t FirstDocumentCommand = 163;
constexpr int32_t OpenFile = 164;
constexpr int32_t Reserved165 = 165;
constexpr int32_t SaveFile = 166;
constexpr int32_t SetUndoDisabled = 178;
constexpr int32_t ChangeImageSize = 202;
// 203 to 205 fill the numbers between ChangeImageSize at 202 and ResizeImage at 206.
constexpr int32_t SizeReserved203 = 203;
constexpr int32_t SizeReserved204 = 204;
constexpr int32_t SizeReserved205 = 205;
constexpr int32_t ResizeImage = 206;
constexpr int32_t Reserved207 = 207;
constexpr int32_t Reserved209 = 209;
constexpr int32_t CropToSelection = 210;
constexpr int32_t CropToWindow = 211;
constexpr int32_t AddLayer = 226;
constexpr int32_t SelectLastLayer = 233;
constexpr int32_t SelectPreviousLayer = 234;
constexpr int32_t SelectNextLayer = 235;
constexpr int32_t SelectFirstLayer = 236;
constexpr int32_t SelectLayer = 237;
constexpr int32_t ShowOnlyLayer = 238;
constexpr int32_t ShowAllLayers = 239;
constexpr int32_t ShowLayer = 240;
constexpr int32_t HideLayer = 241;
constexpr int32_t SetLayerExclusive = 242;
constexpr int32_t ClearLayerExclusive = 243;
constexpr int32_t ToggleLayerVisible = 244;
constexpr int32_t ToggleLayerExclusive = 245;
constexpr int32_t ToggleSelectedLayersVisible = 249;
constexpr int32_t SelectAllLayers = 250;
constexpr int32_t SelectNoLayers = 251;
constexpr int32_t InvertLayerSelection = 252;
constexpr int32_t ChangeLayerName = 253;
constexpr int32_t ChangeColorDepth = 264;
constexpr int32_t InsertFrames = 266;
constexpr int32_t InsertDuplicateFrames = 267;
constexpr int32_t MoveFrames = 270;
constexpr int32_t ReverseFrameOrder = 273;
constexpr int32_t ClearSelectionTransforms = 295;
constexpr int32_t UndoDraw = 316;
constexpr int32_t UndoOperation = 317;
constexpr int32_t ChangeBrushSize = 327;
constexpr int32_t NoOp = 330;
// Equals the highest code above, now NoOp; adding a code beyond 330 means raising this too.
constexpr int32_t Last = 330;

}  // namespace CmdCode
