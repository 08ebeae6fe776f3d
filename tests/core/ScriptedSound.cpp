/*
 * Records the path and bytes that LoadMusic is given, and plays back the scripted times, keeping
 * the last one in the queue to repeat.
 */
#include "tests/core/ScriptedSound.h"

#include <fstream>
#include <iterator>

bool ScriptedSound::LoadMusic(const char* path) {
    loadedPath = path != nullptr ? path : "";
    std::ifstream file(loadedPath, std::ios::binary);
    loadedBytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return loadResult;
}

float ScriptedSound::GetPosition() {
    ++positionCalls_;
    const float time = times_.front();
    if (times_.size() > 1) {
        times_.pop_front();
    }
    return time;
}
