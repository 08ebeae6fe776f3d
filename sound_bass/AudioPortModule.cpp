// The exports of "AudioPort.dll" and the module's own log, built when the module is loaded
// and destroyed when it is unloaded.
#include "common/Log.h"
#include "common/SoundInterface.h"
#include "sound_bass/BassSound.h"

namespace {

Log moduleLog("AudioPortDLL.log");

} // namespace

extern "C" {

__attribute__((visibility("default"))) SoundInterface* CreateSoundInterface(int variant) {
    if (variant != 0) {
        return nullptr;
    }
    moduleLog.Note("Creating BASS Sound System Interface");
    return new BassSound();
}

__attribute__((visibility("default"))) float LibraryVersion() {
    return 0.4f;
}

__attribute__((visibility("default"))) int SoundInterfaceNumber() {
    return 1;
}

} // extern "C"
