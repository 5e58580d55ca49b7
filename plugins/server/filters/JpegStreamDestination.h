// libjpeg destination manager that writes a DataStream in 4096-byte pieces.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "framework/core/io/DataStream.h"

constexpr size_t kJpegOutputBufferSize = 4096;

// Installs the manager on the compression object; it and its buffer come
// from the object's permanent pool. A short write or a stream error at the
// end raises the library's write error.
void JpegInstallStreamDestination(j_compress_ptr cinfo, DataStream* stream);
