// The insert options as the import options sheet's three pages remember
// them: each page keeps its own bytes of the 36-byte record under its own key
// per sheet kind (0 Import Frames, 1 Insert Special), so the kinds never mix.
#pragma once

#include <cstdint>

#include "app/preferences/PreferenceRecords.h"

enum class InsertPage : uint32_t { kMethod = 0, kDimensions = 1, kPlacement = 2 };

// The sheet's starting values: as new frames, before, 100 ms in
// milliseconds, fitted, stretched, centred, keeping the aspect.
InsertOptions DefaultInsertOptions();

// Every page's remembered bytes of the kind, each page's default where
// none or a value of the wrong type or size is stored.
InsertOptions LoadInsertOptions(uint32_t kind);
// The page's fields of from copied into into.
void CopyInsertPage(InsertPage page, const InsertOptions& from, InsertOptions& into);
// The page's bytes of options, stored for the kind.
void SaveInsertPage(uint32_t kind, InsertPage page, const InsertOptions& options);
