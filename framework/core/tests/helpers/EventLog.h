// A list of events written on the UI thread and read by a driver thread.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

class EventLog {
 public:
  void Add(const std::string& event) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.push_back(event);
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.clear();
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
  }
  bool Has(const std::string& event) {
    std::lock_guard<std::mutex> hold(m_lock);
    return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
  }

 private:
  std::mutex m_lock;
  std::vector<std::string> m_events;
};
