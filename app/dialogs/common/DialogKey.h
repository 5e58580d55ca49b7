// One key of the program's dialogs: HKEY_CURRENT_USER
// "Software\Harrowmere\<short name>\Dialogs\<name>". Reading opens it only
// when it exists; writing creates it. A value is taken only with the type and
// size asked for; a key that cannot be opened reads as empty and ignores writes.
#pragma once

#include <cstdint>

#include "framework/core/base/String.h"
#include "platform/registry.h"

class DialogKey {
 public:
  enum class Access { kRead, kWrite };

  DialogKey(const char* name, Access access);
  ~DialogKey();
  DialogKey(const DialogKey&) = delete;
  DialogKey& operator=(const DialogKey&) = delete;

  bool IsOpen() const { return m_key != HKEY{}; }

  // REG_SZ of at most maxBytes bytes, stored with or without its zero.
  bool ReadText(const char* value, String& text, uint32_t maxBytes = 260) const;
  // The text's bytes, with its terminating zero or without.
  void WriteText(const char* value, const String& text, bool withZero);
  // REG_BINARY of exactly size bytes.
  bool ReadBinary(const char* value, void* data, uint32_t size) const;
  void WriteBinary(const char* value, const void* data, uint32_t size);
  // Four bytes, whatever the stored type.
  bool ReadWord(const char* value, uint32_t& word) const;
  void WriteWord(const char* value, uint32_t word);

 private:
  HKEY m_key{};
};
