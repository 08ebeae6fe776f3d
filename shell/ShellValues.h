// The process-wide values of the start-up sequence, defined here and declared for the code
// above the shell in toolkit/ShowContext.h:
//   LastErrorText  the text of the last start-up or loading failure; null until a step sets it.
//   ScreenWidth    the renderer's width and height in pixels, stored by the renderer host once
//   ScreenHeight   the renderer's Init succeeded; 0 before.
#pragma once

extern const char* LastErrorText;
extern float ScreenWidth;
extern float ScreenHeight;

// LastErrorText as a message-box text: an empty text while none is set.
const char* LastErrorTextOrEmpty();
