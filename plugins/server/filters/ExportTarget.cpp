/*
 * A non-empty temporary_ means a temporary file is still owed a rename or a delete; Open, Commit
 * and the destructor settle that through Abandon.
 */
#include "plugins/server/filters/ExportTarget.h"

#include <algorithm>

#include "platform/kernel.h"

ExportTarget::~ExportTarget() {
  Abandon();
}

void ExportTarget::Abandon() {
  if (!temporary_.empty()) DeleteFileA(temporary_.c_str());
  temporary_.clear();
  written_ = false;
}

HRESULT ExportTarget::Open(const std::string& target, const char* prefix) {
  Abandon();
  const size_t slash = target.rfind('/');
  // "out/a.png" gives "out", "/a.png" gives "/" and "a.png" gives ".".
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, std::max<size_t>(slash, 1));
  char temporary[MAX_PATH] = {};
  if (GetTempFileNameA(folder.c_str(), prefix, 0, temporary) == 0) return E_FAIL;
  target_ = target;
  temporary_ = temporary;
  return S_OK;
}

HRESULT ExportTarget::Commit() {
  if (temporary_.empty()) return S_OK;
  if (!written_) {
    Abandon();
    return S_OK;
  }
  // ReplaceFileA needs an existing target, so a new one takes the plain move.
  const bool exists = GetFileAttributesA(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
  const BOOL moved = exists ? ReplaceFileA(target_.c_str(), temporary_.c_str(), nullptr, 0, nullptr, nullptr)
                            : MoveFileExA(temporary_.c_str(), target_.c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  // Cleared first, so that Abandon deletes the file only after a failed move.
  if (moved) temporary_.clear();
  Abandon();
  return moved ? S_OK : E_FAIL;
}
