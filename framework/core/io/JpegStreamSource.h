// libjpeg source manager that reads a DataStream in 4096-byte pieces.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "framework/core/io/DataStream.h"

constexpr size_t kJpegInputBufferSize = 4096;

struct JpegStreamSource {
  jpeg_source_mgr library;  // first, so cinfo->src converts back
  DataStream* stream;
  JOCTET* buffer;
  boolean startOfFile;
};

// Installs the source manager on the decompression object; it is allocated
// once, from the object's permanent pool, and reused for later images.
void JpegInstallStreamSource(j_decompress_ptr cinfo, DataStream* stream);
