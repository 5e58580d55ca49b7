/*
 * Sizes the buffer from the file's length and fills it in one read; after a failure bytes may
 * already have been resized.
 */
#include "plugins/server/filters/FileBytes.h"

#include "framework/core/io/File.h"

bool ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes) {
  File file;
  int64_t size = 0;
  if (file.OpenRead(name.c_str()) != 0) return false;
  const bool read = file.GetSize(&size) == 0 && size > 0 &&
                    (bytes.resize(static_cast<size_t>(size)), file.Read(bytes.data(), bytes.size()) == 0);
  file.Close();
  return read;
}
