/*
 * Hands three preferences to the buffer manager, then turns on back-pressure last, which records
 * the calling thread as the exempt one.
 */
#include "imaging/buffers/BufferManagerStart.h"

#include "app/preferences/FrameSettings.h"
#include "imaging/buffers/BufferManager.h"

void StartBufferManager(BufferManager& manager, const FrameSettings& settings) {
  manager.SetCachingPercentage(static_cast<int32_t>(settings.LayerMan_CachingPercentage));
  manager.SetIgnoreGamma(settings.IgnoreGamma != 0);
  manager.SetSwapFolder(settings.TemporaryFolder.c_str());
  manager.EnableBackPressure();
}
