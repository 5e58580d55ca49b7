// The plug-in server's module object: its names, its registry key and the
// settings of the built-in plug-ins (published for them), read at load and
// written at unload.
#pragma once

#include <new>

#include "plugins/server/module/DllModule.h"

class MainPluginsModule final : public DllModule {
 public:
  static constexpr UINT kNameStringId = 18;
  static constexpr UINT kTitleStringId = 129;

  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  Status Init(HINSTANCE instance) override;
  Status Term(HINSTANCE instance) override;
};
