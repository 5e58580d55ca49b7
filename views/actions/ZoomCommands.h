// The zoom commands of the active picture window (189 to 194): they change
// no content, so they run at once and record no step.
#pragma once

class DocCommandProcessor;

void InstallZoomCommands(DocCommandProcessor& processor);
