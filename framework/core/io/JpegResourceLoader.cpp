/*
 * Turns a JPEG held in a module's resources into a device bitmap. The resource bytes are opened as
 * a memory stream, a header pass gives the dimensions, a second pass decodes into bottom-up rows,
 * and those are flipped and repacked for CreateBitmap. Both pixel buffers are temporary, and the
 * decompression object and the stream are released on one path whatever the decoding answered.
 */
#include "framework/core/io/JpegResourceLoader.h"

#include <cstring>

#include "framework/core/io/DataStream.h"
#include "framework/core/io/JpegDecode.h"
#include "framework/core/io/JpegErrorManager.h"
#include "framework/core/base/Memory.h"
#include "platform/gdi.h"
#include "platform/resources.h"

namespace {

// Device bitmaps run top-down with rows padded to 16 bits, while the decoder
// writes bottom-up DIB rows padded to 32 bits.
uint8_t* DeviceRows(const uint8_t* dibRows, int32_t dibStride, int32_t width, int32_t height, int components,
                 int32_t* deviceStride) {
  // A width of 3 with 3 components gives 9 bytes of pixels: the device stride becomes 10, while
  // the DIB stride of the source rows is 12.
  const int32_t rowBytes = width * components;
  *deviceStride = (rowBytes + 1) & ~1;
  auto* rows = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(*deviceStride) * static_cast<size_t>(height)));
  if (!rows) {
    return nullptr;
  }
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = rows + static_cast<size_t>(y) * static_cast<size_t>(*deviceStride);
    std::memcpy(row, dibRows + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(dibStride),
                static_cast<size_t>(rowBytes));
    std::memset(row + rowBytes, 0, static_cast<size_t>(*deviceStride - rowBytes));
  }
  return rows;
}

HBITMAP DecodeToBitmap(j_decompress_ptr cinfo, DataStream* stream) {
  // JpegReadHeader must come first, as the output fields below are set by starting decompression.
  // Other component counts are turned away because the row decoder copies only 1 or 3 and would
  // leave the buffer unwritten.
  if (JpegReadHeader(cinfo, stream) != 0 || (cinfo->output_components != 1 && cinfo->output_components != 3)) {
    return HBITMAP();
  }
  const int32_t width = static_cast<int32_t>(cinfo->output_width);
  const int32_t height = static_cast<int32_t>(cinfo->output_height);
  const int components = cinfo->output_components;
  // Exactly the smallest size JpegDecodeToDib accepts for this image.
  const int64_t size = static_cast<int64_t>(JpegDibStride(cinfo)) * height;
  auto* dibRows = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
  if (!dibRows) {
    return HBITMAP();
  }
  HBITMAP bitmap;
  int32_t dibStride = 0;
  if (JpegDecodeToDib(cinfo, stream, dibRows, size, &dibStride, nullptr, nullptr) == 0) {
    int32_t deviceStride = 0;
    uint8_t* rows = DeviceRows(dibRows, dibStride, width, height, components, &deviceStride);
    if (rows) {
      bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(8 * components), rows);
      MemFree(rows);
    }
  }
  MemFree(dibRows);
  return bitmap;
}

}  // namespace

HBITMAP JpegResourceLoader::LoadBitmap(HINSTANCE instance, UINT resourceId, LPCSTR resourceType) {
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(resourceId), resourceType);
  if (!found) {
    return HBITMAP();
  }
  HGLOBAL loaded = LoadResource(instance, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(instance, found);
  if (!bytes || size == 0) {
    return HBITMAP();
  }
  DataStream* stream = DataStream::OpenMemory(bytes, size);
  if (!stream) {
    return HBITMAP();
  }
  // Zeroed so that destroying is harmless even when creation fails early: the library skips an
  // object without a memory manager.
  jpeg_decompress_struct cinfo{};
  JpegErrorManager errors;
  cinfo.err = JpegStdError(&errors);
  HBITMAP bitmap = DecodeToBitmap(&cinfo, stream);
  // Destroying frees everything the library holds; finishing could raise a
  // library error with no jump buffer armed.
  jpeg_destroy_decompress(&cinfo);
  DataStream::Close(stream);
  return bitmap;
}
