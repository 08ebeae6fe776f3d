// Test hooks of the music library layer. The module never calls them.
#pragma once

#include <string>
#include <vector>

#include "platform/bass/Bass.h"

enum class BassBackend {
    Sdl,  // SDL audio devices (the default)
    Null, // a fixed device list; its clock moves only by BassNullConsume and BassNullStall
};

struct BassNullDevice {
    std::string description;
    bool opens; // whether BASS_Init on it succeeds
};

// Chooses the backend and, for Null, its device list. Call while no device is open and
// before the first BASS_GetDeviceDescription; the description list is rebuilt from it.
void BassSelectBackend(BassBackend backend, const std::vector<BassNullDevice>& devices = {});

// Null backend: frames frames of the device's clock pass (at the device rate) while the device
// takes and plays them; any end sync that became due fires on this thread. Returns the frames
// taken, 0 when no null device is open and started.
DWORD BassNullConsume(DWORD frames);

// Null backend: frames frames of the device's clock pass while the device takes nothing (a
// sink that stopped consuming): streams play on, end syncs fire as they become due.
void BassNullStall(DWORD frames);

// Whether the open device was lost (it took nothing for a while, or SDL reported it gone).
bool BassOutputLost();

// The samples of the last BassNullConsume in the device format (interleaved; 8-bit samples are
// unsigned bytes, 16-bit ones native-endian).
const std::vector<unsigned char>& BassNullLastOutput();

// BASS_GetVersion answers version from now on (0: the real version again).
void BassOverrideVersion(DWORD version);
