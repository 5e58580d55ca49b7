// The executors that change the size of every cell of an operation's working
// copy or convert every cell to another pixel format.
#pragma once

#include "operations/params/ImageParams.h"
#include "operations/tasks/DocOpThread.h"

constexpr UINT kDocOpChangeImageSize = 2324;
constexpr UINT kDocOpResizeImage = 2325;
constexpr UINT kDocOpChangeColorDepth = 2326;

// Also run inside other operations (adding a layer to a document below 32 bits).
Status ChangeColorDepth(DocOpTask& task, const ColorDepthParams& params);

void InstallImageExecutors(DocOpExecutors& executors);
