/*
 * Fills the start information, decides from the stored version whether the settings are erased,
 * runs the application and writes the version back. The short name must be loaded first, since it
 * selects the registry key for both the read and the write.
 */
#include "app/shell/ProgramEntry.h"

#include <memory>

#include "app/shell/AnimApp.h"
#include "app/shell/ProgramVersion.h"
#include "app/shell/ShellTexts.h"
#include "platform/kernel.h"
#include "platform/process.h"

namespace {

// A text missing from the resources falls back to the program's own.
String LoadTextOr(UINT id, const char* fallback) {
  String text;
  if (!text.LoadStringFrom(GetModuleHandleA(nullptr), id) || text.IsEmpty()) text = fallback;
  return text;
}

}  // namespace

int RunProgram() {
  auto app = std::make_unique<AnimApp>();
  AppInitInfo info;
  info.singleInstance = 1;
  info.instanceName = AnimApp::kInstanceName;
  info.title = LoadTextOr(kTextTitle, "Harrowmere Corvane 1.5");
  info.shortName = LoadTextOr(kTextShortName, "Corvane");
  info.runFlags = AppInitInfo::kModifierNotify | AppInitInfo::kPeriodicTick;
  info.tickPeriod = AnimApp::kTickPeriodMs;

  ProgramVersion version = ReadProgramVersion(info.shortName);
  // Must come before Run, which receives the erase request through the flags.
  if (TakeErasePrefs(version)) info.runFlags |= AppInitInfo::kEraseSettings;
  const int result = app->Run(GetModuleHandleA(nullptr), HINSTANCE(), GetCommandLineA(), SW_SHOWDEFAULT, &info);
  // Reached after a failed start or a hand-over too. After an erase request it stores the current
  // build, so the next start finds nothing older to erase.
  WriteProgramVersion(info.shortName, version);
  return app->HandedOver() ? 0 : result;
}
