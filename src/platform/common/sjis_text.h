// Shift-JIS (CP932) text to UTF-8, for the backends' fonts, message box and drawn-text record.
#pragma once

#include <cstddef>

// Converts into out (always terminated); a byte that is not Shift-JIS becomes '?'. Main thread only.
void SjisToUtf8(const char* sjis, char* out, size_t outSize);
