// The 3D scene behind the play field: each stage's model copies streaming toward the camera, the
// camera's swings and tilts at set stage times, and the fades over the scene.
#pragma once

// Program-wide; all 0 before the first game.
struct BackgroundState {
    int scrollOffset;       // how far every copy has moved toward the camera; wraps per stage
    double swingAngle;      // camera angle about the vertical axis through the look-at point (stages 1, 3)
    double tiltAngle;       // camera angle in the vertical plane through the look-at point (stage 2)
    double corridorRoll;    // stage 3 corridor's rotation about the depth axis
};
extern BackgroundState backgroundState;

// Where the camera was last put (the platform keeps it; this copy lets pause frames and tests know).
struct BackgroundCamera {
    double x, y, z;
};
extern BackgroundCamera backgroundCamera;

// One placed copy of a stage model.
struct BackgroundCopy {
    int model;              // index into playScreenAssets.models
    double x, y, z;
};
constexpr int MAX_BACKGROUND_COPIES = 15;

// For a new game or a retry, right after StartGame: state, corridor rotation, camera, light,
// projection centre, and no stage theme chosen yet. Not called on a stage change.
void ResetBackground();
// Once per play frame, before the world update: scroll and camera moves by currentStage and StageTimer.
void UpdateBackground();
// The fill, the model copies and the fades; also once per frame behind the pause and continue menus.
void DrawBackground();
// The copies DrawBackground places this frame, in drawing order; returns their count.
int BackgroundCopies(BackgroundCopy copies[MAX_BACKGROUND_COPIES]);
