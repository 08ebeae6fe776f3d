// The show's clock and frame driver: the music loading step, the music time every animation
// reads, the start-up load step of all scenes and the per-frame step that picks the scene of
// the current music time.
//
// How the program drives it (see toolkit/ShowContext.h):
//   SetShowRenderer(renderer) before the renderer's Init (InitializeGraphics runs inside it);
//   SetShowSound(sound) once the sound interface is chosen, before LoadShowMusic;
//   LoadShowMusic() after the sound system's Init; LoadAllScenes() at the start of the main
//   loop; RunTimeline() once per frame between BeginFrame and EndFrame;
//   SetShowSound(nullptr) / SetShowRenderer(nullptr) before the interfaces are deleted.
//
// The time table (music time t in seconds, compared in double precision):
//   scene  1: t < 14.3        scene  7: 113.7 <= t < 143
//   scene  2: 14.3 <= t < 42.4    scene  8: 143 <= t < 177.7
//   scene  3: 42.4 <= t < 71      scene  9: 177.7 <= t < 199
//   scene  4: 71 <= t < 85.4      scene 10: 199 <= t < 213.5
//   scene  5: 85.4 <= t < 106.7   scene 11: 213.5 <= t < 227.5
//   scene  6: 106.7 <= t < 113.7  scene 12: t >= 227.5
// Scenes 1 and 9 have no first-frame step; every other scene's first-frame step runs once per
// run, in the first frame its row is chosen, before its first draw.
#pragma once

#include "demo/scenes/SceneRegistry.h"

class StateSnapshot;
class TempFile;

// The temporary file holding the extracted music while the sound system loads it.
extern TempFile MusicFile;

// Step "Loading Music file": extracts entry 1 of the pack in memory into MusicFile and hands
// the path (an empty one when the entry could not be extracted) to the sound interface's
// LoadMusic, then deletes the file: a sound interface reads what it needs of it (or opens
// it) in LoadMusic. When LoadMusic fails, logs Failed and returns false after showing the
// sound interface's error, or, when the entry could not be extracted, with LastErrorText set
// to the extraction's fault (the missing entry, or the temporary folder and the system's
// reason), for the caller to show.
bool LoadShowMusic();

// The sound interface's GetPosition, read afresh at every call; 0 without a sound interface.
float GetMusicTime();

// The load steps: scenes 7, 9, 11 (each can stop the start-up: false, LastErrorText set),
// 8 and 12; then "data2.zpk" is freed and "data.zpk" loaded (a missing, odd or damaged pack
// stops the start-up with its PackFailureText), scenes 1 to 6 load (scene 5's damaged 3D
// Studio scene stops it too), the pack is freed, and scene 1's lighting set-up runs last.
// Unregistered scenes are skipped. A step that fails without a text gets one naming the scene
// and the pack. Between the steps a stop request (ShowStopRequested) ends loading: false with
// LoadingWasStopped() true.
bool LoadAllScenes();
// Whether the last LoadAllScenes ended for a stop request rather than a failure.
bool LoadingWasStopped();

// One frame: picks the scene of the music time, runs its first-frame step once, then its draw
// step. Always true.
bool RunTimeline();

// The number (1 .. 12) of the scene of the current music time, walking the table with a fresh
// GetMusicTime for every row.
int CurrentSceneNumber();

// The time table: the music time at which scene number (1 .. 12) starts, and the one at which
// it ends (the next scene's start; 1e9 for scene 12). 0 for another number.
double SceneStartTime(int number);
double SceneEndTime(int number);

// Whether the time table gives the scene a first-frame step (all but scenes 1 and 9).
bool SceneHasFirstFrame(int number);

// For tests and the capture tool: where the timeline finds each scene's steps (null restores
// RegisteredScene), and forgetting which first-frame steps have run.
using SceneLookup = SceneSteps (*)(int number);
void SetSceneLookup(SceneLookup lookup);
void ResetFirstFrameFlags();
// Lists the first-frame flags in the snapshot (demo/ShowState.h).
void KeepFirstFrameFlags(StateSnapshot& snapshot);
