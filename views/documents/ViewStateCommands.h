// The view state of the active picture window: grid, rulers, pixel cursor,
// selection handles and their mode, outline, status strip, zoom, channels
// shown and edited, looped playback, going to a frame or a time, and the
// colour picked under the pixel cursor. They change no content, so they
// run at once and record no step.
#pragma once

class DocCommandProcessor;

void InstallViewStateCommands(DocCommandProcessor& processor);
