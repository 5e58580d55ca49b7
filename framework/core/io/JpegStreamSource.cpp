/*
 * Feeds libjpeg from a DataStream through the source-manager callbacks. Installing resets the
 * input window to empty, so the library's first need of data calls the fill routine, and skipping
 * runs on the same refills. The stream is read from wherever it stands, so it must be placed at
 * the image's start beforehand.
 */
#include "framework/core/io/JpegStreamSource.h"

#include <jerror.h>

namespace {

JpegStreamSource* SourceOf(j_decompress_ptr cinfo) {
  return reinterpret_cast<JpegStreamSource*>(cinfo->src);
}

void InitSource(j_decompress_ptr cinfo) {
  SourceOf(cinfo)->startOfFile = TRUE;
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
  JpegStreamSource* source = SourceOf(cinfo);
  size_t count = DataStream::Read(source->buffer, 1, kJpegInputBufferSize, source->stream);
  if (count == 0) {
    // Without a single byte there are no rows to save, so this is fatal: ERREXIT leaves through
    // the error manager and does not return.
    if (source->startOfFile) {
      ERREXIT(cinfo, JERR_INPUT_EMPTY);
    }
    // A file that ends early is closed with an end-of-image marker so the
    // rows decoded so far can still be used.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->library.next_input_byte = source->buffer;
  source->library.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) {
    return;
  }
  jpeg_source_mgr* library = cinfo->src;
  auto remaining = static_cast<size_t>(count);
  // With 100 bytes buffered and full reads, a skip of 5000 leaves 4900, then 804 after one whole
  // refill, and ends 804 bytes into the second. Past the stream's end each refill still yields 2
  // bytes, so the loop ends.
  while (remaining > library->bytes_in_buffer) {
    remaining -= library->bytes_in_buffer;
    FillInputBuffer(cinfo);
  }
  library->next_input_byte += remaining;
  library->bytes_in_buffer -= remaining;
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void JpegInstallStreamSource(j_decompress_ptr cinfo, DataStream* stream) {
  if (!cinfo->src) {
    auto* source = static_cast<JpegStreamSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
    source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegInputBufferSize * sizeof(JOCTET)));
    cinfo->src = &source->library;
  }
  JpegStreamSource* source = SourceOf(cinfo);
  source->library.init_source = InitSource;
  source->library.fill_input_buffer = FillInputBuffer;
  source->library.skip_input_data = SkipInputData;
  source->library.resync_to_restart = jpeg_resync_to_restart;
  source->library.term_source = TermSource;
  source->library.bytes_in_buffer = 0;
  source->library.next_input_byte = nullptr;
  source->stream = stream;
}
