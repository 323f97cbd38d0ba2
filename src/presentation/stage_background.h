// The 3D scene behind the play field: each stage's model copies streaming toward the camera, the
// camera's swings and tilts at set stage times, and the fades over the scene.
#pragma once

// The scenery's motion and camera are the session's PresentationState (play/game_session.h).

// One placed copy of a stage model.
struct BackgroundCopy {
    int model;              // index into playScreenAssets.models
    double x, y, z;
};
constexpr int MAX_BACKGROUND_COPIES = 15;

// For a new game or a retry, right after StartGame: the scroll, turns and corridor roll, the camera,
// and no stage theme chosen yet. Not called on a stage change.
void ResetBackground();
// Once per play frame, before the world update: scroll and camera moves by currentStage and StageTimer.
void UpdateBackground();
// The view the session's scenery calls for: the corridor model's roll, the camera where the session
// puts it, the point light and the projection centre. DrawBackground sets it up each frame.
void SetUpBackgroundView();
// The fill, the model copies and the fades; also once per frame behind the pause and continue menus.
void DrawBackground();
// The copies DrawBackground places this frame, in drawing order; returns their count.
int BackgroundCopies(BackgroundCopy copies[MAX_BACKGROUND_COPIES]);
