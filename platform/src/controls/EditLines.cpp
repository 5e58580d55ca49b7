/*
 * Splits a text into start and length pairs once, then finds the line of a position by binary
 * search.
 */
#include "controls/EditLines.h"

#include <algorithm>

namespace platform {

EditLines::EditLines(const std::string& text, bool breakLines) {
  size_t start = 0;
  for (size_t at = breakLines ? text.find('\n') : std::string::npos; at != std::string::npos;
       at = text.find('\n', start)) {
    size_t end = at > start && text[at - 1] == '\r' ? at - 1 : at;
    lines_.push_back({start, end - start});
    start = at + 1;
  }
  lines_.push_back({start, text.size() - start});
}

size_t EditLines::LineOf(size_t position) const {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), position,
                                [](size_t p, const EditLine& line) { return p < line.start; });
  return static_cast<size_t>(after - lines_.begin()) - 1;
}

}  // namespace platform
