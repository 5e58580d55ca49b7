// Settings of the built-in plug-ins that are not plug-in parameters, one
// registry key per group under "<module key>\Tools". Read when the server
// loads; only the groups the tools change are written back when it unloads.
#pragma once

#include <cstdint>

#include "framework/core/settings/SettingsSection.h"

class MainPluginsSettings : public SettingsSection {
 public:
  int Load(const char* moduleKey) override;
  int Save(const char* moduleKey) override;

  uint32_t shapeMove = 32;
  uint32_t shapeRotate = 8;
  uint32_t shapeCenter = 4;
  uint32_t lineMove = 32;
  uint32_t lineBoundRotate = 8;
  uint32_t lineBoundRotateAmount = 15;
  uint32_t lineCenter = 4;
  uint32_t closedShapeNoDraw = 32;
  uint32_t pencilNoDraw = 32;
  uint32_t featherMaxAmount = 100;
  uint32_t expandMaxAmount = 100;
  uint32_t contractMaxAmount = 100;
  uint32_t opacityMaxAmount = 1000;
  uint32_t jpegDefaultQuality = 75;
  double ellipticalStretchXMin = 0.4;
  double ellipticalStretchYMin = 0.4;
  double ellipticalStretchXMax = 1.8;
  double ellipticalStretchYMax = 1.8;
  double linearStretchMin = 0.05;
  double linearStretchMax = 1.5;
  uint32_t aviPaletteMaxFrames = 10;
  uint32_t flicKeyFrameDelta = 10;

 private:
  void ExchangeWritten(const char* moduleKey, bool save);
};
