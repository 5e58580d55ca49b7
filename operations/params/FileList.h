// The list of files or images that frame import, Insert Special and frame
// drops insert. Its entries and insert options come with the frame import;
// the records here only carry a reference to it.
#pragma once

#include "framework/core/base/RefObject.h"

class FileList : public RefObject {};
