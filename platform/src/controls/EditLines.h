// Where the lines of a multi-line edit text start and end: a line ends at
// "\r\n" (or a lone "\n"), which belongs to no line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct EditLine {
  size_t start;
  size_t length;
  size_t End() const { return start + length; }
};

class EditLines {
 public:
  // One line of the whole text unless lines are broken.
  EditLines(const std::string& text, bool breakLines);

  // Never fewer than one, even for no text.
  size_t Count() const { return lines_.size(); }
  // Index must be below Count().
  const EditLine& At(size_t index) const { return lines_[index]; }
  // The line a position lies on; a position inside a line break counts for
  // the line it ends.
  size_t LineOf(size_t position) const;

 private:
  std::vector<EditLine> lines_;
};

}  // namespace platform
