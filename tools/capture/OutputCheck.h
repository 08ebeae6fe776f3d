// Whether the capture's output can be written, checked before the show loads, so a run does
// not load for seconds only to fail at its first frame.
#pragma once

#include <string>

// outDir (created with its parents when missing) must take new files; video (a file path)
// must be creatable or writable. Empty texts are not checked. False with the reason in
// error: "cannot create the output folder <path>: <the system's reason>" or "cannot write
// <path>: <the system's reason>". A video file that did not exist before is not left behind.
bool checkOutputWritable(const std::string& outDir, const std::string& video, std::string& error);
