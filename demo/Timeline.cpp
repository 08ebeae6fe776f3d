#include "demo/Timeline.h"

#include "common/Log.h"
#include "common/SoundInterface.h"
#include "toolkit/ShowContext.h"
#include "toolkit/StateSnapshot.h"

#include "resources/DataPack.h"
#include "resources/LoadFailureText.h"
#include "resources/TempFile.h"

#include <string>

namespace {

constexpr int kSceneCount = 12;

// Upper bounds of scenes 1 to 11; scene 12 runs from the last bound to the end.
constexpr double kSceneEnds[kSceneCount - 1] = {14.3,  42.4,  71.0,  85.4,  106.7, 113.7,
                                                143.0, 177.7, 199.0, 213.5, 227.5};

// First-frame flags, indexed by scene number; never reset during a run.
bool firstFrameDone[kSceneCount + 1] = {};

SceneLookup sceneLookup = nullptr;

SceneSteps stepsOf(int number) {
    return sceneLookup != nullptr ? sceneLookup(number) : RegisteredScene(number);
}

bool loadingStopped = false;

// The text of a load step that failed without setting one.
std::string& unnamedFailureText() {
    static std::string text;
    return text;
}

// Runs a scene's load step when it has one; an unlisted scene counts as loaded. A step that
// fails without a text of its own gets one naming the scene and the pack.
bool loadScene(int number) {
    const SceneSteps steps = stepsOf(number);
    const char* textBefore = LastErrorText;
    if (steps.load == nullptr || steps.load()) {
        return true;
    }
    if (LastErrorText == nullptr || LastErrorText == textBefore) {
        const char* pack = PackFileName();
        unnamedFailureText() = std::string(pack != nullptr ? pack : "no pack") + ": scene " +
                               std::to_string(number) + " could not be loaded from it";
        LastErrorText = unnamedFailureText().c_str();
    }
    return false;
}

// Whether loading ends here because the program was asked to end.
bool stopHere() {
    loadingStopped = ShowStopRequested();
    return loadingStopped;
}

} // namespace

TempFile MusicFile;

bool LoadShowMusic() {
    Log* log = Log::current();
    if (log != nullptr) {
        log->Step("Loading Music file");
    }
    SoundInterface* sound = ShowSound();
    // The path goes to the sound system even when the entry could not be extracted: the
    // module then reports that the music file cannot be opened, and the no-sound system,
    // which plays nothing, lets the show go on. An empty text stands for the missing path.
    const char* path = MusicFile.Extract(1);
    const bool loaded = sound != nullptr && sound->LoadMusic(path != nullptr ? path : "");
    // The sound system holds the music's bytes now (or keeps the file open): the file leaves
    // the disk at once, so no way the program ends, a kill included, leaves it behind.
    MusicFile.Remove();
    if (!loaded) {
        if (log != nullptr) {
            log->Failed();
        }
        if (path == nullptr) {
            // Not the music's fault: the entry is missing or no temporary file could be
            // written, which the text says; the caller shows it.
            LastErrorText = EntryFailureText(nullptr, "music", nullptr);
        } else if (sound != nullptr) {
            sound->ShowError();
        }
        return false;
    }
    if (log != nullptr) {
        log->Succeeded();
    }
    return true;
}

float GetMusicTime() {
    SoundInterface* sound = ShowSound();
    return sound != nullptr ? sound->GetPosition() : 0.0f;
}

bool LoadAllScenes() {
    loadingStopped = false;
    // "data2.zpk" is current: the object-style scenes first.
    for (int number : {7, 9, 11}) {
        if (stopHere() || !loadScene(number)) {
            return false;
        }
    }
    for (int number : {8, 12}) {
        if (stopHere()) {
            return false;
        }
        loadScene(number);
    }
    FreePack();
    if (!LoadShowPack("data.zpk")) {
        unnamedFailureText() = PackFailureText();
        LastErrorText = unnamedFailureText().c_str();
        return false;
    }
    for (int number = 1; number <= 6; ++number) {
        if (stopHere() || !loadScene(number)) {
            FreePack();
            return false;
        }
    }
    FreePack();
    // Last, so that the first frame starts from the GL state it leaves.
    const SceneSteps first = stepsOf(1);
    if (first.lights != nullptr) {
        first.lights();
    }
    return true;
}

bool LoadingWasStopped() {
    return loadingStopped;
}

int CurrentSceneNumber() {
    for (int row = 0; row < kSceneCount - 1; ++row) {
        if (static_cast<double>(GetMusicTime()) < kSceneEnds[row]) {
            return row + 1;
        }
    }
    return kSceneCount;
}

double SceneStartTime(int number) {
    if (number < 1 || number > kSceneCount) {
        return 0.0;
    }
    return number == 1 ? 0.0 : kSceneEnds[number - 2];
}

double SceneEndTime(int number) {
    if (number < 1 || number > kSceneCount) {
        return 0.0;
    }
    return number == kSceneCount ? 1.0e9 : kSceneEnds[number - 1];
}

bool SceneHasFirstFrame(int number) {
    return number >= 1 && number <= kSceneCount && number != 1 && number != 9;
}

bool RunTimeline() {
    const int number = CurrentSceneNumber();
    const SceneSteps steps = stepsOf(number);
    if (SceneHasFirstFrame(number) && !firstFrameDone[number]) {
        if (steps.firstFrame != nullptr) {
            steps.firstFrame();
        }
        firstFrameDone[number] = true;
    }
    if (steps.draw != nullptr) {
        steps.draw();
    }
    return true;
}

void SetSceneLookup(SceneLookup lookup) {
    sceneLookup = lookup;
}

void ResetFirstFrameFlags() {
    for (bool& done : firstFrameDone) {
        done = false;
    }
}

void KeepFirstFrameFlags(StateSnapshot& snapshot) {
    snapshot.keep(firstFrameDone, kSceneCount + 1);
}
