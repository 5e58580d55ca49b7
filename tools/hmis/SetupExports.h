// The exported functions of HMIS and HMUNIS, plain C. The calling convention
// of the designed platform is the only one on x86-64; DWORD is 32-bit and
// registry roots are the layer's 32-bit key values.
#pragma once

#include "platform/win32.h"

extern "C" {
BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

// Version and text
int HMSetup_DetectDxmedia();
void HMSetup_RemoveSpaces(char* text, int length);
int HMSetup_GetInternalBuildNum();
int HMSetup_GetInternalMajorVerNum();
int HMSetup_GetInternalMinorVerNum();
int HMSetup_GetVersionNum(char* out);

// Uninstall information and the uninstaller's entry points
int HMSetup_ConfigureUninstallInfo(char* productKey, char* text, DWORD productId);
int HMSetup_GetUninstallProductID(char* productKey, DWORD* out);
int UninstInitialize(DWORD unused1, DWORD unused2, DWORD unused3);
int UninstUnInitialize(DWORD unused1, DWORD unused2, DWORD unused3);
int HMSetup_UninstallWiseApp(DWORD productId, char* productKey);

// Shared plug-ins, refcounted keys and the product pool
int HMSetup_SetRefcountedKey(char* productKey, char* keyName, DWORD bit);
int HMSetup_RemoveRefcountedKeys(char* productKey);
int HMSetup_PopulateRegPool(char* productName, DWORD productId);
int HMSetup_RemoveFromPool(DWORD productId);
int HMSetup_CreateRCPlugInKey(char* plugIn, char* description);
int HMSetup_SetRCPlugInKeyFile(char* plugIn, char* keyFile, char* logFile, DWORD bitmap);
int HMSetup_AddRCPlugInFile(char* plugIn, char* file, DWORD ownerBits, int comServer, int preexisting, int common);
int HMSetup_RemoveRCPlugIn(char* plugIn, DWORD productBit, int* removedAll);
int HMSetup_SetPlugInPreferredParentID(DWORD plugInId, DWORD parentId, int keepExisting);
int HMSetup_RegisterDll(char* path);
int HMSetup_UnregisterDll(char* path);

// File types and autoplay
void RegisterAutoInsertTag(char* productName);
void UnregisterAutoInsertTag(char* productName);
void UnregisterSpecificExtension(char* ownerName, char* extension);
void UnregisterExtensions(char* productKey);

// Registry, file and process utilities
LONG HMSetup_RefreshPlugIns();
void HmUninstall_RefreshPlugIns();
LONG HmUninstall_KeyClean(HKEY root, char* subKey);
int HMSetup_RegKeySubKeyValueExist(HKEY root, char* subKey);
int HMSetup_RegSaveKey(HKEY root, char* subKey, char* file);
int HMSetup_RegRestoreKey(HKEY root, char* subKey, char* file);
int HMSetup_BackupPendingFileRename();
int HMSetup_RestorePendingFileRename();
LONG HMSetup_RemoveDiscLink();
LONG HMSetup_RemoveDeviceLink();
int HmRenameDirectory(char* oldPath, char* newPath);
BOOL HMSetup_CopyFile(char* source, char* target, int failIfExists);
DWORD HMSetup_GetCopyFileSize(char* directory);
int HMSetup_GetDLLPathFromCLSID(char* clsid, char* out, int outSize);
int HMSetup_GetParentDirectory(char* path, char* out, int outSize);
int HMSetup_CheckIfAppIsRunning(char* windowClass);
int HMSetup_CheckIfAppIsRunningEx(char* windowClass, char* exeName);
DWORD HMSetup_SilentRunExternalWait(char* commandLine, char* errorText);
}
