// A value field: an edit with an up-down control showing a double through
// FormatNumber, reading typed text back through ParseNumber, stepping by a
// small or a large step and clamping to a range; or, display-only, a
// right-aligned static text. Tells its parent of a change with WM_NOTIFY -1.
#pragma once

#include <cstdint>

#include "framework/controls/fields/EditCtl.h"
#include "framework/core/windows/Window.h"

class NumEdit : public Window, public EditHook {
 public:
  enum Flags : uint32_t { kDisplayOnly = 1 };

  NumEdit(double minimum, double maximum, double value, uint32_t formatCode, int decimals, double smallStep,
          double largeStep, uint32_t flags);
  ~NumEdit() override;

  LRESULT OnCreate(HWND window, CREATESTRUCTA* create) override;
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnEditMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Applies the typed text now when it was edited.
  virtual void Commit();
  // Reads the text, adds steps (±1 the small step, others the large one),
  // clamps, redisplays and, in the normal form, notifies.
  virtual void ApplyText(int steps);

  Status Create(int x, int y, int width, int height, HWND parent, DWORD editStyle, UINT controlId);
  Status CreateInPlace(UINT controlId, HWND dialog, DWORD editStyle);

  double GetValue() const { return m_value; }
  void SetValue(double value, BOOL noClamp);
  void SetRange(double minimum, double maximum, int decimals);
  void SetFormat(uint32_t formatCode, BOOL redisplay);
  void SetSmallStep(double step) { m_smallStep = step; }
  void SetLargeStep(double step) { m_largeStep = step; }
  void SetIndeterminate(BOOL indeterminate, BOOL redisplay);
  // Read-only: the value shows and may be selected and copied, but typing
  // and steps change nothing.
  void SetReadOnly(BOOL readOnly, BOOL redisplay);
  bool IsReadOnly() const { return m_readOnly != 0; }
  HWND GetEditWindow() const { return m_edit.GetHandle(); }

 private:
  void Display();
  double Clamp(double value) const;

  EditCtl m_edit;
  HWND m_upDown{};
  HWND m_static{};
  double m_minimum, m_maximum, m_value;
  double m_smallStep, m_largeStep;
  int m_decimals;
  uint32_t m_formatCode;
  DWORD m_editStyle = 0;
  int32_t m_indeterminate = 0;
  int32_t m_edited = 0;
  int32_t m_readOnly = 0;
  // Our own text changes are no typing.
  int32_t m_displaying = 0;
  uint32_t m_flags;
};
