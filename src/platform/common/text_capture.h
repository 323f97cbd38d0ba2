// The record of the texts drawn in the current frame, kept by both backends for --dump-texts:
// each backend passes every text it is asked to draw (formatted) and clears the record with the
// screen. Game code reads it through platform.h (SetTextCapture, CapturedTextCount, CapturedText).
#pragma once

// A text the game asked to draw (Shift-JIS); kept only while capture is on. Empty texts draw
// nothing and are not kept.
void CaptureDrawnText(const char* textSjis);
// The screen was cleared: a new frame's texts begin.
void ClearCapturedTexts();
