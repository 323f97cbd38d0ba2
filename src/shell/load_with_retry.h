// One asset request (image, sheet, font, sound or model from "skyvane material/") and the three ways
// the catalogue carries it out: retried behind the loading screen, once, or again after freeing.
#pragma once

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

// Clears the given-up state and the once-per-file memory (tests).
void ResetLoadWithRetry();
