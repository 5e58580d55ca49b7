// The glyph cache as seen without FreeType's headers: switched off, text is
// rendered afresh for every glyph, the reference the cache is tested against.
#pragma once

#include <cstddef>

namespace platform {

void SetGlyphCacheEnabled(bool enabled);
// Everything the cache's FreeType library holds now, and the bound on the
// bytes of rendered glyphs among it.
size_t GlyphCacheLiveBytes();
size_t GlyphCacheGlyphBound();

}  // namespace platform
