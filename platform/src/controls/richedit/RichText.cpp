/*
 * Edits the text, formats and alignments in memory and keeps the three in step: formatOf_ holds
 * one index per UTF-16 unit, alignments_ one entry more than there are "\r" marks. Typing and both
 * deletes go through ReplaceSelection, which takes a snapshot, erases the selection and inserts at
 * its start. Formats are stored once in formats_ and named by index, and ApplyFormat and
 * DescribeFormat translate them from and to CHARFORMAT2W. The insertion format is state of its
 * own, recomputed from the text when the caret is placed.
 */
#include "controls/richedit/RichText.h"

#include <cstring>

namespace platform::richedit {

void ApplyFormat(const CHARFORMAT2W& from, CharFormat& into) {
  if (from.dwMask & CFM_BOLD) into.bold = (from.dwEffects & CFE_BOLD) != 0;
  if (from.dwMask & CFM_ITALIC) into.italic = (from.dwEffects & CFE_ITALIC) != 0;
  if (from.dwMask & CFM_UNDERLINE) into.underline = (from.dwEffects & CFE_UNDERLINE) != 0;
  // A height of zero or below leaves the size as it was, even with the mask bit set.
  if ((from.dwMask & CFM_SIZE) && from.yHeight > 0) into.twips = from.yHeight;
  if (from.dwMask & CFM_CHARSET) into.charset = from.bCharSet;
  if (from.dwMask & CFM_FACE) {
    // The scan stops at the array's end, so a name that fills it without a terminator is still
    // read within bounds.
    size_t n = 0;
    while (n < LF_RICH_FACESIZE && from.szFaceName[n] != 0) ++n;
    into.face.assign(from.szFaceName, n);
  }
}

CHARFORMAT2W DescribeFormat(const CharFormat& format) {
  CHARFORMAT2W out{};
  out.cbSize = sizeof out;
  out.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_SIZE | CFM_CHARSET | CFM_FACE;
  out.dwEffects = (format.bold ? CFE_BOLD : 0) | (format.italic ? CFE_ITALIC : 0) | (format.underline ? CFE_UNDERLINE : 0);
  out.yHeight = format.twips;
  out.bCharSet = format.charset;
  out.wWeight = format.bold ? FW_BOLD : FW_NORMAL;
  // A longer name is cut so that the last element keeps the zero from out{} as terminator.
  size_t n = std::min<size_t>(format.face.size(), LF_RICH_FACESIZE - 1);
  std::memcpy(out.szFaceName, format.face.data(), n * sizeof(WCHAR));
  return out;
}

// Even empty text has one paragraph, so alignments_ starts with one entry.
RichText::RichText() : alignments_(1, PFA_LEFT) {
  default_ = insertion_ = Intern(CharFormat{});
}

// Equal formats share one index. Entries are never removed or changed, so indices held in
// formatOf_ and in undo snapshots stay valid.
uint32_t RichText::Intern(const CharFormat& format) {
  auto found = interned_.find(format);
  if (found != interned_.end()) return found->second;
  auto index = static_cast<uint32_t>(formats_.size());
  formats_.push_back(format);
  interned_.emplace(format, index);
  return index;
}

// Counts the marks before the position: in "a\rb", position 1 gives 0 and position 2 gives 1. The
// cost grows with the position.
size_t RichText::ParagraphOf(size_t position) const {
  position = std::min(position, text_.size());
  return static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(position), u'\r'));
}

void RichText::FollowCaret() {
  // With no character to follow, the current insertion format stays in force.
  if (text_.empty()) return;
  // Typing continues the character before the caret, at the start the first one.
  insertion_ = formatOf_[caret_ > 0 ? caret_ - 1 : 0];
}

void RichText::Select(size_t anchor, size_t caret) {
  anchor_ = std::min(anchor, text_.size());
  caret_ = std::min(caret, text_.size());
  FollowCaret();
}

// Must run before the change, since it copies the whole document state. At kUndoSteps the oldest
// snapshot is dropped.
void RichText::Remember() {
  if (undo_.size() == kUndoSteps) undo_.erase(undo_.begin());
  undo_.push_back(Snapshot{text_, formatOf_, alignments_, anchor_, caret_});
}

// Needs from <= to <= size. Marks are counted while the text is still there: erasing 1 to 4 of
// "a\rb\rc" finds two, drops alignments 1 and 2, and leaves "ac" with one.
void RichText::Erase(size_t from, size_t to) {
  size_t marks = static_cast<size_t>(std::count(text_.begin() + static_cast<ptrdiff_t>(from),
                                                text_.begin() + static_cast<ptrdiff_t>(to), u'\r'));
  size_t paragraph = ParagraphOf(from);
  // The joined paragraph keeps the first one's alignment.
  alignments_.erase(alignments_.begin() + static_cast<ptrdiff_t>(paragraph + 1),
                    alignments_.begin() + static_cast<ptrdiff_t>(paragraph + 1 + marks));
  text_.erase(from, to - from);
  formatOf_.erase(formatOf_.begin() + static_cast<ptrdiff_t>(from), formatOf_.begin() + static_cast<ptrdiff_t>(to));
}

bool RichText::ReplaceSelection(const std::u16string& text) {
  if (text.empty() && !HasSelection()) return false;
  uint32_t format = insertion_;
  Remember();
  size_t from = SelectionStart();
  Erase(from, SelectionEnd());
  size_t paragraph = ParagraphOf(from);
  size_t marks = static_cast<size_t>(std::count(text.begin(), text.end(), u'\r'));
  // Each inserted mark adds a paragraph that takes the alignment of the one it splits; "x\ry"
  // typed into a centred paragraph gives two centred ones.
  alignments_.insert(alignments_.begin() + static_cast<ptrdiff_t>(paragraph + 1), marks, alignments_[paragraph]);
  text_.insert(from, text);
  formatOf_.insert(formatOf_.begin() + static_cast<ptrdiff_t>(from), text.size(), format);
  anchor_ = caret_ = from + text.size();
  insertion_ = format;
  return true;
}

bool RichText::DeleteBackward() {
  if (!HasSelection()) {
    if (caret_ == 0) return false;
    // Selects the one unit before the caret, so that the replacement with nothing removes it and
    // records the undo step.
    anchor_ = caret_ - 1;
  }
  return ReplaceSelection(u"");
}

bool RichText::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ == text_.size()) return false;
    anchor_ = caret_ + 1;
  }
  return ReplaceSelection(u"");
}

void RichText::SetCharFormat(WPARAM scope, const CHARFORMAT2W& format) {
  if (scope == SCF_DEFAULT) {
    // Works on a copy, because Intern may grow formats_ and move its elements. Existing characters
    // keep their own indices, so a new default does not restyle them.
    CharFormat changed = formats_[default_];
    ApplyFormat(format, changed);
    default_ = Intern(changed);
    if (text_.empty()) insertion_ = default_;
    return;
  }
  if (!HasSelection()) {
    CharFormat changed = formats_[insertion_];
    ApplyFormat(format, changed);
    insertion_ = Intern(changed);
    return;
  }
  for (size_t k = SelectionStart(); k < SelectionEnd(); ++k) {
    CharFormat changed = formats_[formatOf_[k]];
    ApplyFormat(format, changed);
    formatOf_[k] = Intern(changed);
  }
  FollowCaret();
}

CHARFORMAT2W RichText::GetCharFormat(WPARAM scope) const {
  if (scope == SCF_DEFAULT) return DescribeFormat(formats_[default_]);
  if (!HasSelection()) return DescribeFormat(formats_[insertion_]);
  const CharFormat& first = FormatAt(SelectionStart());
  CHARFORMAT2W out = DescribeFormat(first);
  // Comparing with the first character is enough: a property is mixed exactly when some later one
  // differs from it.
  for (size_t k = SelectionStart() + 1; k < SelectionEnd(); ++k) {
    const CharFormat& f = FormatAt(k);
    if (f.bold != first.bold) out.dwMask &= ~CFM_BOLD;
    if (f.italic != first.italic) out.dwMask &= ~CFM_ITALIC;
    if (f.underline != first.underline) out.dwMask &= ~CFM_UNDERLINE;
    if (f.twips != first.twips) out.dwMask &= ~CFM_SIZE;
    if (f.charset != first.charset) out.dwMask &= ~CFM_CHARSET;
    if (f.face != first.face) out.dwMask &= ~CFM_FACE;
  }
  return out;
}

size_t RichText::LastSelectedParagraph() const {
  size_t last = ParagraphOf(SelectionEnd());
  // A selection ending just after a paragraph mark does not reach into the
  // next paragraph, unless that is the empty one at the end.
  if (HasSelection() && text_[SelectionEnd() - 1] == u'\r' && SelectionEnd() < text_.size()) --last;
  return last;
}

bool RichText::SetAlignment(WORD alignment) {
  if (alignment != PFA_LEFT && alignment != PFA_RIGHT && alignment != PFA_CENTER) return false;
  size_t last = LastSelectedParagraph();
  for (size_t p = ParagraphOf(SelectionStart()); p <= last; ++p) alignments_[p] = alignment;
  return true;
}

// When the paragraphs differ, the output still holds the first one's alignment.
bool RichText::GetAlignment(WORD* alignment) const {
  size_t first = ParagraphOf(SelectionStart()), last = LastSelectedParagraph();
  *alignment = alignments_[first];
  for (size_t p = first + 1; p <= last; ++p)
    if (alignments_[p] != *alignment) return false;
  return true;
}

// The caller must pass one format per unit of text, as formats are not padded the way alignments
// are.
void RichText::Load(const std::u16string& text, const std::vector<CharFormat>& formats,
                    const std::vector<WORD>& alignments) {
  text_ = text;
  formatOf_.clear();
  formatOf_.reserve(formats.size());
  for (const CharFormat& f : formats) formatOf_.push_back(Intern(f));
  alignments_ = alignments;
  // Counts marks in the new text_, so it must follow that assignment. Missing alignments become
  // left and surplus ones are dropped.
  alignments_.resize(ParagraphOf(text_.size()) + 1, PFA_LEFT);
  undo_.clear();
  anchor_ = caret_ = 0;
  // Remains in effect if the loaded text is empty, where FollowCaret changes nothing.
  insertion_ = default_;
  FollowCaret();
}

bool RichText::Undo() {
  if (undo_.empty()) return false;
  // A reference into undo_, so everything must be taken from it before pop_back destroys the
  // snapshot.
  Snapshot& last = undo_.back();
  text_ = std::move(last.text);
  formatOf_ = std::move(last.formatOf);
  alignments_ = std::move(last.alignments);
  anchor_ = last.anchor;
  caret_ = last.caret;
  undo_.pop_back();
  // Snapshots carry no insertion format, so it is derived again from the restored text and caret.
  FollowCaret();
  return true;
}

}  // namespace platform::richedit
