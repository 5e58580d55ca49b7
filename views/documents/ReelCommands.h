// The reel of the active picture window: whether it shows, which frames it
// selects, and the window's onion skinning it draws. They change no content,
// so they run at once and record no step.
#pragma once

class DocCommandProcessor;

// 186 show the reel, 279 select by a pattern, 282 to 284 select all, none or
// the others, 289 the onion-skinning record.
void InstallReelCommands(DocCommandProcessor& processor);
