// What the toolkit, the timeline and the scenes use of the program around them, without
// depending on the shell: the two module interfaces the show talks to while it runs, and the
// process-wide values of the start-up sequence.
//
// The shell (or the frame-capture tool) hands over the interfaces:
//   SetShowRenderer(renderer)  before the renderer's Init, so that InitializeGraphics can read
//                              the mode size and present the loading screen;
//   SetShowSound(sound)        before LoadShowMusic (the chosen module's interface, or the
//                              built-in no-sound system);
//   both set back to null before the interfaces are deleted at shutdown.
// The pointers are not owned here.
#pragma once

class RendererInterface;
class SoundInterface;

void SetShowRenderer(RendererInterface* renderer);
// The renderer set last, or null.
RendererInterface* ShowRenderer();

void SetShowSound(SoundInterface* sound);
// The sound interface set last, or null (the music time is then 0).
SoundInterface* ShowSound();

// Whether the program has been asked to end (a termination request from outside): loading and
// the warm-up stop between their steps when it has. The shell and the capture tool set the
// check; without one nothing stops.
using ShowStopCheck = bool (*)();
void SetShowStopCheck(ShowStopCheck check);
bool ShowStopRequested();

// The screen size in pixels as the scenes read it: the renderer's GetWidth and GetHeight, or
// ScreenWidth and ScreenHeight while no renderer is set.
void ShowScreenSize(float& width, float& height);

// Defined by the program's shell: the text of the last loading failure (null until a step
// sets it) and the renderer's width and height in pixels, stored after its Init.
extern const char* LastErrorText;
extern float ScreenWidth;
extern float ScreenHeight;
