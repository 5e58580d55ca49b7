// The view state of the active picture window: grid, rulers, pixel cursor,
// selection handles and outline, status strip, zoom, channels shown, looped
// playback and going to a frame or a time. They change no content, so they
// run at once and record no step.
#pragma once

class DocCommandProcessor;

void InstallViewStateCommands(DocCommandProcessor& processor);
