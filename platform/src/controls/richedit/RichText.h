// The control's document apart from any window: UTF-16 text in which "\r"
// ends a paragraph, a character format per character, an alignment per
// paragraph, the selection, and the steps to undo.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi.h"
#include "platform/richedit.h"

namespace platform::richedit {

struct CharFormat {
  std::u16string face = u"Arial";
  BYTE charset = ANSI_CHARSET;
  LONG twips = 200;
  bool bold = false;
  bool italic = false;
  bool underline = false;

  auto Key() const { return std::tie(face, charset, twips, bold, italic, underline); }
  bool operator<(const CharFormat& other) const { return Key() < other.Key(); }
  bool operator==(const CharFormat& other) const { return Key() == other.Key(); }
};

// The properties a CHARFORMAT2W mask names, taken from `from` into `into`.
void ApplyFormat(const CHARFORMAT2W& from, CharFormat& into);
// A CHARFORMAT2W of a format, every property the control keeps in the mask.
CHARFORMAT2W DescribeFormat(const CharFormat& format);

class RichText {
 public:
  static constexpr size_t kUndoSteps = 100;

  RichText();

  const std::u16string& Text() const { return text_; }
  size_t Size() const { return text_.size(); }
  const CharFormat& FormatAt(size_t position) const { return formats_[formatOf_[position]]; }
  size_t ParagraphCount() const { return alignments_.size(); }
  WORD AlignmentOf(size_t paragraph) const { return alignments_[paragraph]; }
  // The paragraph a position lies in; a paragraph mark belongs to the one it ends.
  size_t ParagraphOf(size_t position) const;

  size_t Anchor() const { return anchor_; }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return std::min(anchor_, caret_); }
  size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  bool HasSelection() const { return anchor_ != caret_; }
  // Positions past the end are the end; the insertion format follows the caret.
  void Select(size_t anchor, size_t caret);
  void MoveCaret(size_t caret, bool extend) { Select(extend ? anchor_ : caret, caret); }

  // What typing puts in: the format before the caret, or one set for it.
  const CharFormat& InsertionFormat() const { return formats_[insertion_]; }
  const CharFormat& DefaultFormat() const { return formats_[default_]; }

  // Replaces the selection with text in the insertion format; the caret goes
  // after it. Remembered for undo; false when nothing changed.
  bool ReplaceSelection(const std::u16string& text);
  // The selection, or the character before (after) the caret.
  bool DeleteBackward();
  bool DeleteForward();

  // Formats the selection (the insertion format when it is empty) or, with
  // SCF_DEFAULT, the default format (the insertion format too while there is no text).
  void SetCharFormat(WPARAM scope, const CHARFORMAT2W& format);
  // The selection's format, a mask bit cleared where the property is mixed;
  // the insertion format for an empty selection.
  CHARFORMAT2W GetCharFormat(WPARAM scope) const;
  // Aligns every paragraph the selection touches; 0 for an unknown alignment.
  bool SetAlignment(WORD alignment);
  // The selection's alignment; false when its paragraphs differ.
  bool GetAlignment(WORD* alignment) const;

  // A document built elsewhere (the RTF reader): text, one format each, one
  // alignment per paragraph. Forgets the undo steps; the caret goes to the start.
  void Load(const std::u16string& text, const std::vector<CharFormat>& formats, const std::vector<WORD>& alignments);

  bool CanUndo() const { return !undo_.empty(); }
  bool Undo();

 private:
  struct Snapshot {
    std::u16string text;
    std::vector<uint32_t> formatOf;
    std::vector<WORD> alignments;
    size_t anchor, caret;
  };

  uint32_t Intern(const CharFormat& format);
  void Remember();
  void Erase(size_t from, size_t to);
  void FollowCaret();
  size_t LastSelectedParagraph() const;

  std::u16string text_;
  std::vector<uint32_t> formatOf_;
  std::vector<WORD> alignments_;
  std::vector<CharFormat> formats_;
  std::map<CharFormat, uint32_t> interned_;
  uint32_t default_ = 0;
  uint32_t insertion_ = 0;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  std::vector<Snapshot> undo_;
};

}  // namespace platform::richedit
