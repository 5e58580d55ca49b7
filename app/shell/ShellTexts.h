// String ids of the application object's boxes and splash texts.
#pragma once

#include "platform/types.h"

// Also part of the registry path of the stored version, so a changed resource text makes the
// program read and write another key. RunProgram uses "Corvane" when the text is missing or empty.
constexpr UINT kTextShortName = 5016;
constexpr UINT kTextKeyFile = 5029;
constexpr UINT kTextPresetFile = 5031;
// RunProgram puts this into the start information, with a built-in title when the resource is
// missing or empty.
constexpr UINT kTextTitle = 5033;
constexpr UINT kTextSplashPreferences = 5079;
constexpr UINT kTextSplashPlugins = 5082;
constexpr UINT kTextSplashDone = 5086;
constexpr UINT kTextNoPlugins = 5225;
constexpr UINT kTextOldCommonControls = 5226;
constexpr UINT kTextHelpControlTooOld = 5227;
constexpr UINT kTextNoCommonControls = 5234;
constexpr UINT kTextKeysMissing = 5353;
constexpr UINT kTextNoRichEdit = 5378;
constexpr UINT kTextBrowserTooOld = 5416;
constexpr UINT kTextHelpFileMissing = 5417;
constexpr UINT kTextHelpFailed = 5418;
constexpr UINT kTextPresetsMissing = 5440;
constexpr UINT kTextPresetsNotSaved = 5442;
constexpr UINT kTextPresetsUnusable = 5445;
constexpr UINT kTextUserPresetsUnusable = 5446;
constexpr UINT kTextKeysUnusable = 5447;
constexpr UINT kTextUserKeysUnusable = 5448;
constexpr UINT kTextBadTempFolder = 5457;
// The framework's common "Loading".
constexpr UINT kTextLoading = 28283;
