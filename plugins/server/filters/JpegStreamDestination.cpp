/*
 * Collects libjpeg's compressed bytes in a fixed buffer and passes them to a DataStream. The
 * library calls InitDestination at the start, EmptyOutputBuffer whenever the buffer fills and
 * TermDestination at the end. Failures leave through ERREXIT, so the object's error manager
 * decides where control goes next.
 */
#include "plugins/server/filters/JpegStreamDestination.h"

#include <jerror.h>

namespace {

struct JpegStreamDestination {
  jpeg_destination_mgr library;  // first, so cinfo->dest converts back
  DataStream* stream;
  JOCTET* buffer;
};

JpegStreamDestination* DestinationOf(j_compress_ptr cinfo) {
  return reinterpret_cast<JpegStreamDestination*>(cinfo->dest);
}

void InitDestination(j_compress_ptr cinfo) {
  JpegStreamDestination* destination = DestinationOf(cinfo);
  destination->library.next_output_byte = destination->buffer;
  destination->library.free_in_buffer = kJpegOutputBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
  JpegStreamDestination* destination = DestinationOf(cinfo);
  // The whole buffer is written whatever free_in_buffer says, as libjpeg's contract requires of
  // this callback.
  if (DataStream::Write(destination->buffer, 1, kJpegOutputBufferSize, destination->stream) != kJpegOutputBufferSize) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  InitDestination(cinfo);
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  JpegStreamDestination* destination = DestinationOf(cinfo);
  // The last piece is usually partial: with 96 bytes still free, 4000 are written.
  const size_t count = kJpegOutputBufferSize - destination->library.free_in_buffer;
  if (count > 0 && DataStream::Write(destination->buffer, 1, count, destination->stream) != count) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
  // Buffered data may fail only when flushed, so success is judged after the flush.
  if (DataStream::Flush(destination->stream) != 0 || DataStream::HasError(destination->stream)) {
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
}

}  // namespace

void JpegInstallStreamDestination(j_compress_ptr cinfo, DataStream* stream) {
  // A second call on the same object keeps the structure and buffer and just changes the stream.
  // An existing dest must therefore be one made here.
  if (!cinfo->dest) {
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    auto* destination = static_cast<JpegStreamDestination*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(JpegStreamDestination)));
    destination->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kJpegOutputBufferSize * sizeof(JOCTET)));
    cinfo->dest = &destination->library;
  }
  JpegStreamDestination* destination = DestinationOf(cinfo);
  destination->library.init_destination = InitDestination;
  destination->library.empty_output_buffer = EmptyOutputBuffer;
  destination->library.term_destination = TermDestination;
  destination->stream = stream;
}
