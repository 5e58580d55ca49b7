// The stroke records' handlers: records 224, 223 and 225 run the steps of
// the stroke on the canvas of the active document window.
#pragma once

class DocCommandProcessor;

void InstallCanvasCommands(DocCommandProcessor& processor);
