/*
 * Every edit passes through ReplaceSelection, which cuts the new text to the limit and saves one
 * undo step before changing anything. Both deletes first select what should go, then replace it
 * with nothing. SetText goes round this path and ignores the limit. Select and MoveCaret clamp
 * their positions to the text, so later edits can use them unchecked.
 */
#include "controls/EditBuffer.h"

#include <algorithm>
#include <utility>

namespace platform {

void EditBuffer::SetText(const std::string& text) {
  text_ = text;
  anchor_ = caret_ = 0;
  canUndo_ = false;
}

void EditBuffer::Select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
}

void EditBuffer::MoveCaret(size_t caret, bool extend) {
  caret_ = std::min(caret, text_.size());
  if (!extend) anchor_ = caret_;
}

size_t EditBuffer::Before(size_t position) const {
  if (position == 0) return 0;
  if (position >= 2 && text_.compare(position - 2, 2, "\r\n") == 0) return position - 2;
  return position - 1;
}

size_t EditBuffer::After(size_t position) const {
  if (position >= text_.size()) return text_.size();
  if (text_.compare(position, 2, "\r\n") == 0) return position + 2;
  return position + 1;
}

void EditBuffer::RememberForUndo() {
  undoText_ = text_;
  undoAnchor_ = anchor_;
  undoCaret_ = caret_;
  canUndo_ = true;
}

bool EditBuffer::ReplaceSelection(const std::string& text, bool* truncated) {
  size_t start = SelectionStart();
  size_t kept = text_.size() - (SelectionEnd() - start);
  // Guards against unsigned wrap when the limit was lowered below what stays. With limit 10, 9
  // characters and 2 selected, 7 stay and 3 fit.
  size_t room = limit_ > kept ? limit_ - kept : 0;
  std::string inserted = text.substr(0, room);
  if (truncated != nullptr) *truncated = inserted.size() < text.size();
  if (inserted.empty() && !HasSelection()) return false;
  RememberForUndo();
  text_.replace(start, SelectionEnd() - start, inserted);
  anchor_ = caret_ = start + inserted.size();
  return true;
}

bool EditBuffer::DeleteBackward() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    // The anchor moves before RememberForUndo saves it, so Undo brings the deleted character back
    // selected.
    anchor_ = Before(caret_);
  }
  return ReplaceSelection("");
}

bool EditBuffer::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ == text_.size()) return false;
    anchor_ = After(caret_);
  }
  return ReplaceSelection("");
}

bool EditBuffer::Undo() {
  if (!canUndo_) return false;
  std::swap(text_, undoText_);
  std::swap(anchor_, undoAnchor_);
  std::swap(caret_, undoCaret_);
  return true;
}

}  // namespace platform
