// What a test or the scripted runner can see and steer of the headless backend: the draw calls of
// the current frame, the keys that are down, loads held pending, and sounds played.
#pragma once

#include <cstdint>

enum DrawOp {
    DRAW_IMAGE,
    DRAW_IMAGE_ROTATED,
    DRAW_IMAGE_QUAD,
    DRAW_BOX,
    DRAW_CIRCLE,
    DRAW_LINE,
    DRAW_TEXT,
    DRAW_MODEL,
    DRAW_PRESENT,
};

struct DrawCall {
    DrawOp op;
    int handle;                 // image, font or model handle
    int x[4], y[4];             // points: one for images, text and circles; two for boxes and lines; four for quads
    double scale, angle;
    int size;                   // circle radius, line thickness, box filled flag
    uint32_t color;
    int blendMode, blendStrength;
    int transparent;
    char text[96];              // Shift-JIS text, cut to fit
    int outlined;               // a text laid on a border of outlineColor (DrawTextOutlined)
    uint32_t outlineColor;
};

// Draw calls recorded since the last ClearScreen (also the ones after a present, until the next clear).
int HeadlessDrawCount();
const DrawCall& HeadlessDraw(int index);
// Number of frames presented so far.
int HeadlessPresentCount();

// Keys reported as down by GetKeyboardState (scan codes).
void HeadlessSetKeys(const char keys[256]);
void HeadlessReleaseAllKeys();

// While on, asynchronous loads stay pending; switching it off completes them.
void HeadlessHoldLoads(int on);

// Path (relative to the data directory) of an image; "" for a bad handle.
const char* HeadlessImagePath(int handle);

// How many times a sound was started since start-up; -1 for a bad handle.
int HeadlessSoundPlayCount(int handle);
// Where in the sound its last play started (PlaySoundFrom), in milliseconds; -1 for a bad handle.
int HeadlessSoundStartMs(int handle);
int HeadlessSoundVolume(int handle);
