// The length of a music file, for the code that keeps the music's time without playing it
// (the built-in no-sound system). Read with libsndfile from the file's own header.
#pragma once

// The length in seconds of the music file at path, or a negative value when the file is
// missing or not a music file libsndfile can decode.
double MusicLengthSeconds(const char* path);
