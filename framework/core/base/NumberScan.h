// Readers of numbers with or without digit groups: the counterparts of the
// framework's printf. The count out-parameters (may be null) receive the
// characters used, leading blanks included.
#pragma once

#include <cstdint>

double StrToDouble(const char* text, bool groupsAllowed, int* used);
int32_t StrToLong(const char* text, int base, bool groupsAllowed, int* used);
int64_t StrToInt64(const char* text, int base, bool groupsAllowed, int* used);
// Reads the text by a "$" (groups allowed) or "%" conversion into destination,
// an int32_t for d i u o X x and a double for E G e f g; answers 1 when stored.
int ScanValue(const char* text, const char* format, void* destination);
