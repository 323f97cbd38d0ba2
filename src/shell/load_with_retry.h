// One asset request (image, sheet, font, sound or model from "skyvane material/") and the three ways
// the catalogue carries it out: retried behind the loading screen, once, or again after freeing.
#pragma once

#include <string>

enum AssetRequestKind { REQUEST_IMAGE, REQUEST_SHEET, REQUEST_FONT, REQUEST_SOUND, REQUEST_MODEL };

struct AssetRequest {
    AssetRequestKind kind;
    const char* file;                           // UTF-8 name inside "skyvane material/"; none for fonts
    int count, across, down, cellWidth, cellHeight;   // sheets
    int fontSize, fontThickness;                // fonts
};

AssetRequest ImageRequest(const char* file);
AssetRequest SheetRequest(const char* file, int count, int across, int down, int cellWidth, int cellHeight);
AssetRequest FontRequest(int size, int thickness);
AssetRequest SoundRequest(const char* file);
AssetRequest ModelRequest(const char* file);

enum LoadMode {
    LOAD_RETRY,     // start-up: wait behind the loading screen, request again while it fails
    LOAD_ONCE,      // start-up without retry (the player's own graphics and the loading screen's)
    LOAD_AGAIN,     // reload: free the handles, then request once
};

// Carries out the request into handles[0 .. n-1], n being the cell count for a sheet and 1 otherwise.
void LoadAsset(const AssetRequest& request, int* handles, LoadMode mode);

// Requests until the handle (a sheet's first cell) is ready, showing paced loading-screen frames
// while it is pending. A file that fails is named on the loading screen and once on stderr, and is
// requested again once per frame. Returns 0 when loaded, -1 when the window was closed meanwhile:
// from then on every retried load gives up at once so the program can shut down.
int LoadWithRetry(const AssetRequest& request, int* handles);

// Waits out the rest of a 16 ms loading-screen frame, so the screen keeps its pace where presenting
// does not wait for the vertical retrace.
void WaitOutLoadingFrame();

// Reports on stderr, once per file, a load that failed without being retried.
void ReportLoadFailure(const AssetRequest& request);

// Clears the given-up state, the once-per-file memory and the loading-frame bound (tests).
void ResetLoadWithRetry();

// Loading-screen frames shown while a file that failed to load was being asked for again. Frames
// that only wait for loads in progress do not count: those always end, however slow the machine.
extern int loadingFramesRetrying;

// Bounds start-up loading (the runner's --frames): once the loading screen has shown `frames`
// frames waiting for a failed file, every retried load gives up as after a closed window. -1: no bound.
void SetLoadingFrameLimit(int frames);
// 1 once that bound was reached (the limit is checked by LoadWithRetry's frames and by this call,
// for the frames the shell shows itself after the loaders have run).
int LoadingRanOut();
// What never loaded once the bound was reached: the files named, then how many were not requested.
std::string NeverLoadedDescription();
