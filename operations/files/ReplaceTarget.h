// Putting a written file in its target's place. The target is only ever
// replaced by a rename within its own folder of a file that is on disk, so
// at every moment the old file or the whole new one is there.
#pragma once

#include "framework/core/base/String.h"
#include "imaging/base/Status.h"

// The folder part of a path, up to and including the last '/'; empty without one.
String FolderOf(const String& path);
// The extension of the path's last component, without the dot; empty without one.
String ExtensionOf(const String& path);

// 0, or 0xc0002 with the target unchanged and the written file still there.
// The new file keeps the old one's permission bits.
Status ReplaceTarget(const String& written, const String& target);
