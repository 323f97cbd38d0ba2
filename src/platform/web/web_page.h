// What the browser build adds to the platform interface for its own page glue (never for game code).
#pragma once

// A function the backend calls once a frame from ProcessMessages, where it may wait on the browser
// (file writes into the page's lasting storage do). nullptr for none.
void WebSetFrameHook(void (*hook)());
