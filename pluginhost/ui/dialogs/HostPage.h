// The property pages that give a plug-in dialog a place for the plug-in's
// own settings page: each replaces its template's placeholder by an empty
// container, in which the owning dialog has the plug-in make its page. The
// pages edit nothing; their record under "Dialogs" is a one-byte "Data"
// written on OK.
#pragma once

#include <cstdint>

#include "framework/core/dialogs/PropSheet.h"
#include "pluginhost/ui/host/StaticFrame.h"

struct HostPageKind {
  UINT templateId;
  int placeholderId;
  // The container's slot: 6 and 7 move no panel's page.
  uint32_t containerKind;
  const char* subkey;
  // The container gets the placeholder's id when it is made, not only afterwards.
  bool idAtCreation;
};

class HostPage : public PropPage {
 public:
  explicit HostPage(const HostPageKind& kind) : PropPage(kind.templateId), m_kind(kind) {}

  BOOL OnInitPage() override;
  void OnApply() override;

  // The plug-in page's parent; null when it could not be made.
  HWND Container() const;
  int PlaceholderId() const { return m_kind.placeholderId; }

 private:
  const HostPageKind& m_kind;
  StaticFrame m_container;
};

extern const HostPageKind kSaveOptionsPageKind;
extern const HostPageKind kColorPageKind;
extern const HostPageKind kModifySelectionPageKind;

// "File Options" and "Color" of the save-options sheet, "Modify" of the modify-selection sheet.
class PPSaveOptions : public HostPage {
 public:
  PPSaveOptions() : HostPage(kSaveOptionsPageKind) {}
};

class PPColor : public HostPage {
 public:
  PPColor() : HostPage(kColorPageKind) {}
};

class PPModifySelection : public HostPage {
 public:
  PPModifySelection() : HostPage(kModifySelectionPageKind) {}
};
