// Host objects that cross the contract only as opaque pointers: a plug-in
// receives them from the host and hands them back, never looking inside.
#pragma once

class OutlinePath;
class TiledBitmap;
class ColorOpacityPane;
class DlgColorOptions;
class FillModePane;

// A host outline path, created by IHostServices::CreatePath; coordinates in 18.14 fixed point.
using PathHandle = OutlinePath*;
// A transition cell: one of the host's tiled bitmaps.
using CellHandle = TiledBitmap*;
