/*
 * Builds the docking sites and page holders for the main frame, keeps no pointer to them, and
 * shares one settings object through a global instance.
 */
#include "framework/controls/docking/DockingFactory.h"

#include "framework/controls/docking/DockFloatSite.h"
#include "framework/controls/docking/DockStationFrame.h"
#include "framework/controls/docking/PageHld.h"

namespace {

DockingFactory* g_factory = nullptr;

}  // namespace

DockingFactory::DockingFactory() {
  // The first factory stays registered; a later one does not replace it.
  if (!g_factory) g_factory = this;
}

DockingFactory::~DockingFactory() {
  if (g_factory == this) g_factory = nullptr;
}

DockingFactory* DockingFactory::Get() { return g_factory; }

// The station gets a pointer to the factory's own settings.
IDockSite* DockingFactory::CreateStation(uint32_t side) { return new DockStationFrame(side, &m_settings); }

IDockSite* DockingFactory::CreateFloatSite() { return new DockFloatSite; }

IPageHolder* DockingFactory::CreatePageHolder(uint32_t id) { return new PageHld(id); }

void DockingFactory::EndPageMenuMode() { DockStationPage::EndPageMenuMode(); }
