// The buffer manager reads no preference itself; whoever starts the program
// hands it the caching share, the gamma switch and the swap folder, on the UI
// thread, which back-pressure then never makes wait.
#pragma once

class BufferManager;
class FrameSettings;

void StartBufferManager(BufferManager& manager, const FrameSettings& settings);
