// One open image or animation: the framework's MDI document with the
// current content, the progress owner its background work reports to, and
// what its kind says about windows and saving.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "framework/core/mdi/MDIDoc.h"
#include "imaging/document/DocData.h"
#include "imaging/document/ParameterSet.h"
#include "operations/progress/ProgressOwner.h"
#include "views/documents/DocKinds.h"

class Document : public MDIDoc, public ProgressOwner {
 public:
  ~Document() override;

  DocKind Kind() const { return m_kind; }
  // The document refers to its content without a reference of its own;
  // its windows hold one each.
  DocData* Data() const { return m_data; }
  void SetData(DocData* data) { m_data = data; }

  void GetTypeName(String& name) override;
  void GetTypeDisplayName(String& name);
  uint16_t GetTypeIcon() override;
  // 0x40002 for a document without kind.
  Status GetWindowClassInfo(WindowClassInfo& info) override;
  // " (Undo Disabled)" while undo is off and "Window.TitleFlags" asks for it.
  void GetTitleSuffix(String& suffix) override;
  void GetName(String& name) override { name = GetTitle(); }

  uint32_t UndoDisabled() const { return m_undoDisabled; }
  void SetUndoDisabled(bool disabled) { m_undoDisabled = disabled ? 1 : 0; }
  uint32_t ReloadAfterSave() const { return m_reloadAfterSave; }
  int32_t SavePluginIndex() const { return m_savePlugin; }

 protected:
  explicit Document(DocKind kind);

 private:
  DocKind m_kind;
  DocData* m_data = nullptr;
  uint32_t m_undoDisabled = 0;
  uint32_t m_reloadAfterSave;
  String m_saveFormatName;
  int32_t m_savePlugin = DocDataBase::kNoPlugin;
  ParameterSet m_saveOptions;
};

class DocBitmap : public Document {
 public:
  DocBitmap() : Document(DocKind::kBitmap) {}
};

class DocAnimation : public Document {
 public:
  DocAnimation() : Document(DocKind::kAnimation) {}
};

// The name frame 0 of a converted bitmap takes: the title without its file
// extension, the whole title when it has none.
String ConvertedFrameName(const String& title);
// Turns a copy of a bitmap's content into an animation's: no import or export
// filter, and one frame of 0.1 s named after the bitmap's title.
void PrepareConvertedData(DocData& copy, const String& title);
