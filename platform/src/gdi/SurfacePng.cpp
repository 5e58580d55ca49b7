/*
 * Encodes a surface row by row with libpng into a temporary file, which takes the final name only
 * if encoding, flushing, syncing and closing all succeeded. On failure the temporary file is
 * removed and a file already at the path stays as it was.
 */
#include "gdi/SurfacePng.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {

namespace {
// Writes rows of RGB bytes; false on any libpng or file error.
bool WritePng(FILE* file, const Surface& surface) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(surface.Width()) * 3);
  // Errors in the libpng calls below jump back here and take this branch. The row buffer is
  // constructed before this point, so the jump does not bypass its destructor.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()), static_cast<png_uint_32>(surface.Height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.Height(); ++y) {
    const uint32_t* pixels = surface.Row(y);
    for (int x = 0; x < surface.Width(); ++x) {
      // The top byte is dropped: 0x00112233 is written as 11, 22, 33.
      row[3 * x] = static_cast<png_byte>(pixels[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(pixels[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(pixels[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

DWORD SaveSurfacePng(const Surface& surface, const char* path) {
  if (path == nullptr || path[0] == '\0') return ERROR_INVALID_PARAMETER;
  std::string temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + ".partial";
  // The "x" mode refuses a file that already exists, so a leftover partial file is reported and
  // not overwritten.
  FILE* file = std::fopen(temporary.c_str(), "wxb");
  if (file == nullptr) return errno == EEXIST ? ERROR_FILE_EXISTS : ERROR_PATH_NOT_FOUND;
  bool written = WritePng(file, surface);
  written = std::fflush(file) == 0 && fsync(fileno(file)) == 0 && written;
  // fclose() stands first in the condition so that the file is closed even after an earlier
  // failure.
  written = std::fclose(file) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return ERROR_WRITE_FAULT;
  }
  return 0;
}

}  // namespace platform
