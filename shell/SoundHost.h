// Loads the sound module by file name (or takes the built-in no-sound system), keeps its
// interface, and initialises and closes the sound output. One instance, a local object of
// WinMain, registered as the current sound host while it lives. Codes and their messages:
//   0x2020000 "Could not load AudioPort.dll library. File do not exist or is corrupted."
//   0x3020000 "Could not find one of AudioPort.dll function. Library file may be corrupted."
//   0x20005   "Sound System initialization error. \nYou can run demo with NoSound option
//             (not recommended)."
//   any other "Unknown Sound System error has occured."
#pragma once

#include <cstdint>

#include "common/EngineError.h"
#include "common/SoundInterface.h"
#include "platform/win32/Win32.h"

// 1: the sound module "AudioPort.dll" (variant 0); 3: the built-in NoSoundInterface.
using SoundKind = uint32_t;
constexpr SoundKind kSoundModule = 1;
constexpr SoundKind kSoundNone = 3;

class SoundHost : public EngineError {
public:
    static constexpr uint32_t kModuleNotLoaded = 0x2020000;
    static constexpr uint32_t kFunctionMissing = 0x3020000;
    static constexpr uint32_t kInitFailed = 0x20005;

    SoundHost();
    // Runs Close.
    ~SoundHost() override;
    SoundHost(const SoundHost&) = delete;
    SoundHost& operator=(const SoundHost&) = delete;

    // The sound host while one exists, else null.
    static SoundHost* current();

    // Kind 1 loads "AudioPort.dll" and creates its interface: false with code 0x2020000 when
    // the file does not load, 0x3020000 when the factory is not exported or returns null.
    // Kind 3 takes the built-in no-sound system. Any other kind: false, nothing recorded.
    bool LoadModule(SoundKind kind);
    // Clears the no-sound flag, closes the current system and loads the kind.
    bool ChangeSoundSystem(SoundKind kind);
    // The interface's Init with the window-handle address and the no-sound flag. On failure
    // shows the interface's error and records 0x20005.
    bool InitSound(HWND* window);
    // Shuts the interface down (showing its error if that fails), deletes it and frees the
    // module. Always true.
    bool Close();

    bool IsNoSound() const { return noSound_; }
    SoundInterface* GetSound() const { return sound_; }
    SoundKind GetKind() const { return kind_; }

    const char* GetMessage() const override;

private:
    SoundInterface* sound_ = nullptr;
    SoundKind kind_ = 0;
    HMODULE module_ = nullptr;
    bool noSound_ = false;
};
