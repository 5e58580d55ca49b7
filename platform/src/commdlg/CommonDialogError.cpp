/*
 * Keeps the last common dialog error for each thread on its own.
 */
#include "commdlg/CommonDialogError.h"

namespace platform {
namespace {

thread_local DWORD lastError = 0;

}  // namespace

void SetCommonDialogError(DWORD code) { lastError = code; }

}  // namespace platform

DWORD CommDlgExtendedError() { return platform::lastError; }
