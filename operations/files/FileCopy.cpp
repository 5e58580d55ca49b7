/*
 * Copies a file in chunks and reports progress after each one, which is also where a cancel stops
 * the copy. CopyFileContents opens and closes the two handles and deletes a partial destination,
 * while Copy moves the bytes and checks their total against the size read at the start.
 */
#include "operations/files/FileCopy.h"

#include <vector>

#include "framework/core/io/FileStatus.h"
#include "platform/kernel.h"

namespace {

constexpr DWORD kChunkBytes = 65536;

Status Copy(const DocData& content, HANDLE from, HANDLE to) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(from, &size)) {
    return kFileReadFailed;
  }
  const int64_t total = size.QuadPart;
  std::vector<uint8_t> buffer(kChunkBytes);
  int64_t copied = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, buffer.data(), kChunkBytes, &read, nullptr)) {
      return kFileReadFailed;
    }
    if (read == 0) {
      break;
    }
    DWORD written = 0;
    if (!WriteFile(to, buffer.data(), read, &written, nullptr) || written != read) {
      return kFileWriteFailed;
    }
    copied += read;
    // A file of 196608 bytes reports 1/3, 2/3 and 1. The test on total avoids dividing by zero
    // when a file that was empty at the start yields bytes.
    const Status reported = content.ReportProgress(total > 0 ? float(double(copied) / double(total)) : 1.0f);
    if (reported != kStatusOk) {
      return reported;
    }
  }
  // Catches a source that grew or shrank during the copy. An empty source passes with 0 equal to
  // 0.
  if (copied != total) {
    return kFileWriteFailed;
  }
  return content.ReportProgress(1.0f);
}

}  // namespace

Status CopyFileContents(const DocData& content, const String& source, const String& destination, bool failIfExists) {
  // A cancel seen here returns before either file is touched.
  Status status = content.ReportProgress(0.0f);
  if (status != kStatusOk) {
    return status;
  }
  const HANDLE from =
      CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (from == INVALID_HANDLE_VALUE) {
    DeleteFileA(destination.c_str());
    return kFileMissingOrEmpty;
  }
  const HANDLE to = CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, HANDLE());
  if (to == INVALID_HANDLE_VALUE) {
    CloseHandle(from);
    return kFileWriteFailed;
  }
  status = Copy(content, from, to);
  // Both handles are closed before the delete, because Win32 refuses to delete a file held open
  // without delete sharing.
  CloseHandle(from);
  CloseHandle(to);
  if (status != kStatusOk) {
    DeleteFileA(destination.c_str());
  }
  return status;
}
