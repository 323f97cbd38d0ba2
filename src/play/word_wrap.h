// Laying English text out in rows of a fixed number of characters, breaking at spaces.
#pragma once

// 1 when every byte of the text is plain ASCII (no Shift-JIS double-byte character).
int IsAsciiText(const char* text);

// Fills rows[0..rowCount-1] (each rowBytes characters plus the terminator) with the text, breaking
// at spaces so that no word is split unless it is longer than a whole row; the spaces at a break
// are dropped. Rows left over are empty. Returns 1 when the whole text fitted, 0 when some was cut.
int WrapAtSpaces(const char* text, int rowBytes, char* const* rows, int rowCount);
