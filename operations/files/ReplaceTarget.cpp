/*
 * Splits paths at their last '/' and moves a finished file over its target by a rename within the
 * target's folder.
 */
#include "operations/files/ReplaceTarget.h"

#include "framework/core/io/FileSystem.h"
#include "operations/base/OperationStatus.h"
#include "platform/kernel.h"

String FolderOf(const String& path) {
  const int slash = path.ReverseFindChar('/');
  return slash < 0 ? String() : path.Left(slash + 1);
}

String ExtensionOf(const String& path) {
  // The dot is looked for in the last component only: "/v1.2/readme" has no extension, and
  // "/v1.2/a.tar.gz" gives "gz".
  const String name = path.Right(path.GetLength() - FolderOf(path).GetLength());
  const int dot = name.ReverseFindChar('.');
  return dot < 0 ? String() : name.Right(name.GetLength() - dot - 1);
}

Status ReplaceTarget(const String& written, const String& target) {
  String staged = written;
  const String folder = FolderOf(target);
  if (!(FolderOf(written) == folder)) {
    // A rename cannot cross file systems: a copy in the target's folder goes in its place.
    if (MakeUniqueFileName(folder.c_str(), "PIO", 0, ExtensionOf(target).c_str(), staged) != 0) {
      return kStatusTargetNotReplaced;
    }
    if (!CopyFileA(written.c_str(), staged.c_str(), FALSE)) {
      DeleteFileA(staged.c_str());
      return kStatusTargetNotReplaced;
    }
  }
  // ReplaceFileA needs an existing target, while MoveFileExA without its replace flag needs a free
  // name, so the call depends on whether the target is there.
  const bool exists = GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
  const bool moved = exists ? ReplaceFileA(target.c_str(), staged.c_str(), nullptr, 0, nullptr, nullptr) != FALSE
                            : MoveFileExA(staged.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  if (!(staged == written)) {
    // After a staged copy, success leaves the original to remove and failure leaves the copy.
    DeleteFileA(moved ? written.c_str() : staged.c_str());
  }
  return moved ? kStatusOk : kStatusTargetNotReplaced;
}
