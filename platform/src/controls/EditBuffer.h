// Edit text with its selection, its length limit and one step of undo,
// apart from any window. A line break ("\r\n") is one step for the caret.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class EditBuffer {
 public:
  static constexpr size_t kLargestLimit = 0x7FFFFFFE;
  static constexpr size_t kDefaultLimit = 30000;

  const std::string& Text() const { return text_; }
  size_t Anchor() const { return anchor_; }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::string Selected() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

  // The caret position one step before (after) this one.
  size_t Before(size_t position) const;
  size_t After(size_t position) const;

  // Replaces everything and forgets the undo step; the caret goes to the start.
  void SetText(const std::string& text);
  // Positions past the end are taken as the end.
  void Select(size_t anchor, size_t caret);
  // Moves the caret, keeping the anchor when extending.
  void MoveCaret(size_t caret, bool extend);

  void SetLimit(size_t limit) { limit_ = limit == 0 ? kLargestLimit : limit; }
  size_t Limit() const { return limit_; }

  // Puts text in place of the selection, cut short at the limit. False when
  // nothing changed; `truncated` tells whether the limit cut it.
  bool ReplaceSelection(const std::string& text, bool* truncated = nullptr);
  // Deletes the selection, or the character before (or after) the caret.
  bool DeleteBackward();
  bool DeleteForward();

  bool CanUndo() const { return canUndo_; }
  // Swaps in the text before the last change, so a second undo redoes it.
  bool Undo();

 private:
  void RememberForUndo();

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = kDefaultLimit;
  std::string undoText_;
  size_t undoAnchor_ = 0;
  size_t undoCaret_ = 0;
  bool canUndo_ = false;
};

}  // namespace platform
