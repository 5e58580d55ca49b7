/*
 * Binds the three stroke commands to the canvas methods of the same signature. The handlers share
 * RunStep, which finds the canvas anew for each record and calls the given method with the
 * record's first three arguments, so a stroke follows whichever document window is active at that
 * moment.
 */
#include "views/canvas/CanvasCommands.h"

#include "operations/commands/DocCommandProcessor.h"
#include "views/canvas/DrBmpWin.h"
#include "views/child/DocMdiChild.h"
#include "views/frame/MainViewFrame.h"

namespace {

using StrokeStep = void (DrBmpWin::*)(int32_t, int32_t, uint32_t);

// Without an active document window with a canvas nothing happens.
Status RunStep(CmdContext& context, StrokeStep step) {
  ViewFrame* frame = MainViewFrame();
  auto* window = frame ? dynamic_cast<DocMdiChild*>(frame->GetActiveChild()) : nullptr;
  DrBmpWin* canvas = window ? window->GetCanvas() : nullptr;
  // Reported as success, so a stroke record that finds no canvas is not treated as a failed
  // command.
  if (!canvas) return kStatusOk;
  (canvas->*step)(static_cast<int32_t>(context.args.Integer(0)), static_cast<int32_t>(context.args.Integer(1)),
                  static_cast<uint32_t>(context.args.Integer(2)));
  return kStatusOk;
}

}  // namespace

void InstallCanvasCommands(DocCommandProcessor& processor) {
  processor.SetHandler(kCmdStrokeMove, [](CmdContext& context) { return RunStep(context, &DrBmpWin::StrokeMove); });
  processor.SetHandler(kCmdStrokeDown, [](CmdContext& context) { return RunStep(context, &DrBmpWin::StrokeDown); });
  processor.SetHandler(kCmdStrokeUp, [](CmdContext& context) { return RunStep(context, &DrBmpWin::StrokeUp); });
}
