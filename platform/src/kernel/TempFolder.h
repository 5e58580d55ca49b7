// The private temporary folder of this process: "corvane-tmp-<pid>-XXXXXX"
// inside $TMPDIR (or /tmp), mode 0700, holding a lock file that stays
// locked while the process lives. It is removed at exit; when a process
// makes its folder it removes every such folder of this user whose lock
// nobody holds any more (a run that crashed).
#pragma once

#include <string>

namespace platform {

class TempFolder {
 public:
  // The folder with a trailing slash; empty with errno set when it cannot
  // be made.
  static const std::string& Path();
  // The same kind of folder inside another parent, made once per parent.
  static const std::string& PathIn(const std::string& parent);
  // Removes the folders of dead processes found in parent.
  static void RemoveStale(const std::string& parent);
};

}  // namespace platform
