// A whole file read into memory, for the filters that index a file at Open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// false for a missing, unreadable or empty file.
bool ReadFileBytes(const std::string& name, std::vector<uint8_t>& bytes);
