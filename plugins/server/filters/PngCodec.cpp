/*
 * Reads and writes PNG files through libpng, converting between the file's top-down rows and
 * bottom-up memory. Reading takes two independent passes over the file: ReadPngHeader gathers what
 * the caller needs to choose a format and size a buffer, then ReadPngRows starts again and fills
 * it according to that header. WritePngImage does the reverse from a filled request. In all three,
 * a library error jumps back into the running function, which frees the libpng structures and
 * reports failure.
 */
#include "plugins/server/filters/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "pluginhost/contract/IDocumentSource.h"
#include "pluginhost/contract/IProgressSink.h"
#include "plugins/server/filters/PngImport.h"
#include "plugins/server/objects/ImportHelpers.h"

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr double kScreenGamma = 2.2;
// Chunks such as text or profiles never need more for our purposes.
constexpr png_alloc_size_t kChunkLimit = 8 * 1024 * 1024;

void QuietWarning(png_structp, png_const_charp) {}
// Errors reach the caller as a status; nothing is printed.
[[noreturn]] void QuietError(png_structp png, png_const_charp) {
  // libpng does not allow its error handler to return. Control resumes at the setjmp of the
  // function that is using this png structure.
  png_longjmp(png, 1);
}

png_structp CreateReader() {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (png == nullptr) return nullptr;
  // No side may pass the host's limits, so nothing is allocated for one that would.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, kChunkLimit);
  return png;
}

bool StartReading(FILE* stream, png_structp png) {
  png_byte signature[kSignatureBytes];
  // Rewinding lets the header and the rows be read one after the other from the same stream.
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fread(signature, 1, kSignatureBytes, stream) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return false;
  }
  png_init_io(png, stream);
  // Tells libpng that the signature is already consumed; otherwise it would look for it again at
  // byte 8.
  png_set_sig_bytes(png, kSignatureBytes);
  return true;
}

// Fills fields for optional chunks only when the chunk is present and usable, so the caller must
// pass a header that already holds its defaults.
void TakeHeader(png_structp png, png_infop info, PngHeader* header) {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int depth = 0;
  int type = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  header->width = width;
  header->height = height;
  header->bitDepth = depth;
  header->colorType = type;
  header->interlace = interlace;
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count) && count > 0) {
    header->paletteCount = count > 256 ? 256 : count;
    for (int n = 0; n < header->paletteCount; ++n) {
      header->palette[n][0] = palette[n].red;
      header->palette[n][1] = palette[n].green;
      header->palette[n][2] = palette[n].blue;
    }
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_color_16p key = nullptr;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, &key)) {
    // The tRNS chunk has two forms. For palette images it lists alphas for the first entries, and
    // entries past the list keep what the header held. For grey and RGB images it names one colour
    // that counts as transparent.
    if (type == PNG_COLOR_TYPE_PALETTE && alpha != nullptr) {
      header->transparentCount = alphaCount > 256 ? 256 : alphaCount;
      std::memcpy(header->transparent, alpha, static_cast<size_t>(header->transparentCount));
    } else if (key != nullptr) {
      header->hasKey = true;
      header->keyRed = key->red;
      header->keyGreen = key->green;
      header->keyBlue = key->blue;
      header->keyGray = key->gray;
    }
  }
  double gamma = 0.0;
  if (png_get_valid(png, info, PNG_INFO_gAMA) && png_get_gAMA(png, info, &gamma) && gamma > 0.0) {
    header->hasGamma = true;
    header->gamma = gamma;
  }
  png_uint_32 x = 0;
  png_uint_32 y = 0;
  int unit = 0;
  // Without the metre unit the two numbers give just a pixel aspect ratio, so they are not taken
  // as a resolution.
  if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
    header->hasMetres = true;
    header->xPerMetre = x;
    header->yPerMetre = y;
  }
}

void ApplyTransforms(png_structp png, const PngHeader* header, bool applyGamma) {
  if (applyGamma && header->hasGamma) png_set_gamma(png, kScreenGamma, header->gamma);
  const int type = header->colorType;
  // Grey below 8 bits is widened first, then grey becomes three equal channels, which need no
  // blue-red swap. Palette images keep their indices.
  if (type == PNG_COLOR_TYPE_GRAY && header->bitDepth < 8) png_set_expand(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // PNG stores 16-bit samples high byte first; the swap gives little-endian values.
  if (header->bitDepth == 16) png_set_swap(png);
  if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) png_set_bgr(png);
}

}  // namespace

bool ReadPngHeader(FILE* stream, PngHeader* header) {
  png_structp png = CreateReader();
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || !StartReading(stream, png)) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  // png and info are assigned before this point and not changed until they are destroyed, so their
  // values are still defined after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_read_info(png, info);
  TakeHeader(png, info, header);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

HRESULT ReadPngRows(FILE* stream, const PngHeader* header, bool applyGamma, uint8_t* pixels, uint32_t stride,
                    IProgressSink* progress) {
  png_structp png = CreateReader();
  if (png == nullptr) return E_FAIL;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || !StartReading(stream, png)) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return E_FAIL;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return E_FAIL;
  }
  png_read_info(png, info);
  ApplyTransforms(png, header, applyGamma);
  // Yields 7 for an Adam7 image and 1 otherwise. It has to precede png_read_update_info, which
  // settles the row layout from the transforms requested so far.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The buffer was sized from the earlier header, so the file must still match it. A row longer
  // than the stride would run into its neighbour, or past the buffer.
  if (png_get_rowbytes(png, info) > stride || png_get_image_height(png, info) != header->height ||
      png_get_image_width(png, info) != header->width) {
    png_destroy_read_struct(&png, &info, nullptr);
    return E_FAIL;
  }
  const uint32_t height = header->height;
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t row = 0; row < height; ++row) {
      // With a height of 3, file row 0 goes to memory row 2. Each interlace pass visits the rows
      // again and adds its own pixels, so the buffer must keep its contents between passes.
      png_read_row(png, pixels + size_t{height - 1 - row} * stride, nullptr);
      if (progress &&
          FAILED(progress->Progress((static_cast<float>(pass) + static_cast<float>(row + 1) / height) / passes))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return E_FAIL;
      }
    }
  }
  // Reads on to the end of the file; an error there fails the call although the pixels are already
  // in place.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return S_OK;
}

HRESULT WritePngImage(FILE* stream, const PngWriteRequest* request, IDocumentSource* source) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (png == nullptr) return E_FAIL;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return E_FAIL;
  }
  // Written before the jump target is set, so a long jump never meets a half-built table.
  png_color colors[256];
  png_byte alphas[256];
  int alphaCount = 0;
  for (uint32_t n = 0; n < request->paletteCount && n < 256; ++n) {
    const uint32_t entry = request->palette[n];
    // Entries hold alpha, red, green and blue from the high byte down: 0x80FF0000 is red with
    // alpha 128.
    colors[n] = {static_cast<png_byte>(entry >> 16), static_cast<png_byte>(entry >> 8), static_cast<png_byte>(entry)};
    alphas[n] = static_cast<png_byte>(entry >> 24);
    // Ends as one past the last entry that is not opaque. If entry 3 is the last such entry, 4
    // alphas are written, and PNG takes the missing ones as 255. It stays 0 for an opaque palette,
    // which then gets no tRNS chunk.
    if (alphas[n] != 255) alphaCount = static_cast<int>(n) + 1;
  }
  volatile HRESULT answer = S_OK;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return E_FAIL;
  }
  png_init_io(png, stream);
  // libpng picks a filter for each row from these three.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_PAETH);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, request->width, request->height, request->bitDepth, request->colorType,
               request->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (request->colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, colors, static_cast<int>(request->paletteCount));
    if (alphaCount > 0) png_set_tRNS(png, info, alphas, alphaCount, nullptr);
  }
  if (request->xPerMetre != 0 && request->yPerMetre != 0) {
    png_set_pHYs(png, info, request->xPerMetre, request->yPerMetre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  // The request's pixels are little-endian and blue first, so both conversions of the reader are
  // undone on the way out. Palette indices go out as they are.
  if (request->bitDepth == 16) png_set_swap(png);
  if (request->colorType != PNG_COLOR_TYPE_PALETTE) png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  const uint32_t height = request->height;
  for (int pass = 0; pass < passes && SUCCEEDED(answer); ++pass) {
    for (uint32_t row = 0; row < height && SUCCEEDED(answer); ++row) {
      // Each pass is handed all rows in full; libpng picks out the pixels that belong to it.
      png_write_row(png, request->pixels + size_t{height - 1 - row} * request->stride);
      answer = source->Progress((static_cast<float>(pass) + static_cast<float>(row + 1) / height) / passes);
    }
  }
  // A stop by the host skips the end of the file, leaving it incomplete, and the host's own
  // failure code is returned.
  if (SUCCEEDED(answer)) png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return answer;
}
