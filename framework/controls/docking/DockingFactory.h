// What the controls library hands the main frame to build its docking: the
// stations and the floating site, and the docking settings the frame loads
// and saves with its placements.
#pragma once

#include "framework/controls/docking/DockingSettings.h"
#include "framework/core/mdi/DockHost.h"

class DockingFactory : public IDockingFactory, public IDockPlacement {
 public:
  DockingFactory();
  ~DockingFactory() override;
  DockingFactory(const DockingFactory&) = delete;
  DockingFactory& operator=(const DockingFactory&) = delete;

  // The factory of the running frame, or null.
  static DockingFactory* Get();

  IDockSite* CreateStation(uint32_t side) override;
  IDockSite* CreateFloatSite() override;
  IPageHolder* CreatePageHolder(uint32_t id) override;
  void EndPageMenuMode() override;

  void LoadAll(const char* applicationKey) override { m_settings.Load(applicationKey); }
  void SaveAll(const char* applicationKey) override { m_settings.Save(applicationKey); }

  const DockingSettings& Settings() const { return m_settings; }
  // The Preferences sheet edits the status bar's docking switch.
  DockingSettings& Settings() { return m_settings; }

 private:
  DockingSettings m_settings;
};
