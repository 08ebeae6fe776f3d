// One entry of the sound module's device list.
#pragma once

#include "platform/bass/Bass.h"

struct SoundDevice {
    // Filled while the device was open during enumeration; all zero but size otherwise.
    BASS_INFO info;
    // Owned by the library layer.
    const char* description;
    // The device could be opened during enumeration.
    bool available;
};
