// A plain copy of a file's bytes with progress on the content's owner.
#pragma once

#include "framework/core/base/String.h"
#include "imaging/document/DocData.h"

// 0, 0x50001 cancelled, 0x640002 the destination not creatable or a short
// write or size mismatch, 0x650002 a read error, 0x670002 the source not
// openable. On any error the destination is deleted.
Status CopyFileContents(const DocData& content, const String& source, const String& destination, bool failIfExists);
