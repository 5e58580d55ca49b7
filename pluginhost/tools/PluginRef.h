// One counted reference to a plug-in interface, released with the holder.
#pragma once

#include <utility>

template <class Interface>
class PluginRef {
 public:
  PluginRef() = default;
  PluginRef(const PluginRef& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  PluginRef& operator=(const PluginRef& other) {
    Reset(other.p_);
    return *this;
  }
  ~PluginRef() { Reset(); }

  // Takes its own reference.
  void Reset(Interface* p = nullptr) {
    if (p) p->AddRef();
    if (p_) p_->Release();
    p_ = p;
  }
  // Takes over the caller's reference.
  void Adopt(Interface* p) {
    if (p_) p_->Release();
    p_ = p;
  }
  Interface* get() const { return p_; }
  Interface* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};
