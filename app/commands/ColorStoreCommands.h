// The processor's colour setters: the outline, fill and background colour
// arrive as a 12-byte colour block and are stored in the current colours
// (the background in the active picture's content).
#pragma once

#include "imaging/document/CurrentColors.h"
#include "operations/commands/DocCommandProcessor.h"

// The block of the colour commands as the processor carries it.
static_assert(sizeof(ColorValue) == 12);

// Runs the colour command with the colour as its block.
Status ExecuteColorStore(DocCommandProcessor& processor, uint32_t command, const ColorValue& color);

// A block of another size is refused and stores nothing.
void InstallColorStoreCommands(DocCommandProcessor& processor, CurrentColors& colors, CurrentColorsHost& host);
