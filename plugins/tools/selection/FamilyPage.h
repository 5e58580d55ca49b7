// The part every settings page of the selection modifiers and transitions
// shares: a modeless framework dialog made from the server's template, the
// host's site, and the flag that keeps the page's own control moves from
// being reported as the user's changes.
#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/window.h"
#include "pluginhost/contract/IHostUI.h"
#include "plugins/server/objects/DialogPage.h"

class FamilyPage : public DialogPage {
 public:
  explicit FamilyPage(IHostUI* site) : site_(site) {}

 protected:
  void NotifySite() {
    if (site_) site_->OnChange();
  }
  // A change the user made, unless the page is filling its controls.
  void UserChanged() {
    if (!updating_) NotifySite();
  }
  bool Checked(int id) const { return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED; }
  bool ItemEnabled(int id) const { return IsWindowEnabled(GetDlgItem(GetHandle(), id)) != FALSE; }
  void EnableItem(int id, bool on) const { EnableWindow(GetDlgItem(GetHandle(), id), on ? TRUE : FALSE); }

  class Updating {
   public:
    explicit Updating(FamilyPage& page) : page_(page) { page_.updating_ = true; }
    ~Updating() { page_.updating_ = false; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

   private:
    FamilyPage& page_;
  };

 private:
  IHostUI* site_;
  bool updating_ = false;
};
