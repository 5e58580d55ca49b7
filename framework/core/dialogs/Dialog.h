// Base of every dialog: a window made from a dialog template of the module,
// run modally or made modeless as a pane or free-standing box. One dialog
// procedure serves them all and forwards to the object.
#pragma once

#include "framework/core/base/FrameworkStatus.h"
#include "framework/core/windows/Window.h"
#include "platform/dialogs.h"

class Dialog;

// Posted to the current modal dialog on Ctrl+Tab (lParam 1) and
// Ctrl+Shift+Tab (lParam 0).
constexpr UINT MsgNextPage = 2100;
// Context help asked for a control (the way WM_HELP asks it).
constexpr UINT MsgContextHelp = 2124;

// The help front end as the dialogs reach it; the application's help object
// implements it and registers itself with Dialog::SetHelp.
class DialogHelp {
 public:
  virtual ~DialogHelp() = default;
  virtual bool IsInitialised() const = 0;
  // A null window stands for the main window.
  virtual Status ShowTopic(HWND window, uint32_t topicId) = 0;
  // Answers the dialog's message result.
  // Context help for a control of the dialog window whose template is given.
  virtual LRESULT OnDialogHelp(const HELPINFO* info, BOOL contextMessage, HWND dialog, UINT templateId,
                               UINT helpId) = 0;
};

// One row of a dialog's context-help table; the table ends with control id 0.
struct HelpTableEntry {
  uint32_t controlId;
  uint32_t helpId;
};

class Dialog : public Window {
 public:
  static constexpr int kHelpTopicBase = 0x40000;
  static constexpr int kFocusButtonId = 28354;

  ~Dialog() override;

  LRESULT OnCreate(HWND, CREATESTRUCTA*) override { return 0; }
  // A pane dialog goes away with its parent.
  void OnParentDestroy() override { Destroy(); }

  // Runs the dialog modally and answers the EndDialog result; a null owner
  // means the main window.
  virtual INT_PTR DoModal(UINT templateId, HWND owner);
  virtual INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual const HelpTableEntry* GetHelpTable() const { return nullptr; }

  // The window gets the control id, so a pane stands in its parent like a
  // control. 0x40002 when no window was made.
  Status CreateModeless(UINT templateId, HWND parent, UINT controlId);
  Status CreateModelessFor(UINT templateId, Window* parent, UINT controlId);
  // Moves the focus away first, so the focused control commits its value,
  // and lets child panes destroy themselves before the dialog ends.
  static void EndModal(HWND window, INT_PTR result);

  UINT GetTemplateId() const { return m_templateId; }
  bool IsModal() const { return m_modal != 0; }

  static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void SetHelp(DialogHelp* help);
  static DialogHelp* GetHelp();
  // The help id of the control named by the HELPINFO, 0 when none.
  UINT FindHelpId(const HELPINFO* info) const;

 private:
  static LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam);

  uint32_t m_modal = 0;
  UINT m_templateId = 0;
  Dialog* m_outer = nullptr;
};

// Creates the template as a modeless dialog and reads its size; 1, or 0 with
// a size of 0 by 0 when it cannot be made.
BOOL MeasureDialogTemplate(UINT templateId, SIZE* size, HWND parent);
