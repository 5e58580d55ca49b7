// The framework's printf. Besides the standard '%' conversions it knows '$':
// "$d" groups digits, "$*" and "$," write the decimal point and the group
// separator, "$(RECT)" and friends write named values, "%I64d" takes 64 bits.
#pragma once

#include <cstdarg>
#include <cstddef>

// Kind 0 the decimal point, 1 and 2 the digit-group separator, 3 the key joiner.
int GetSeparatorChar(int kind);

// Each writer below stores at most size - 1 characters and a terminator
// (nothing when size is 0) and answers the length of the whole text, so a
// result of size or more means the text was cut.
int FormatTextV(char* destination, size_t size, const char* format, va_list args);
int FormatText(char* destination, size_t size, const char* format, ...);
// Answers the length written; handled is 0 (nothing written, no argument
// taken) for a name it does not know.
int FormatNamedValue(char* destination, size_t size, const char* name, va_list* args, int* handled);
// Inserts group separators into the number in place; a text whose grouped
// form would not fit the buffer stays ungrouped.
int InsertDigitGroups(char* number, size_t size);
// Copies "%" up to and including the first conversion character.
int CopyFormatSpec(char* destination, size_t size, const char* format);
