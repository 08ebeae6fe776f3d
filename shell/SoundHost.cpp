/*
 * Owns the one sound interface in use, made either by the factory of AudioPort.dll or built in as
 * NoSoundInterface. LoadModule replaces whatever was loaded, ChangeSoundSystem adds logging around
 * the same replacement, and InitSound starts the result, so a load must come first. Failures of
 * the module or of Init leave a code for GetMessage. The no-sound flag records which case applies
 * and is handed to Init.
 */
#include "shell/SoundHost.h"

#include "common/Log.h"
#include "shell/NoSoundInterface.h"

namespace {

SoundHost* currentSoundHost = nullptr;

} // namespace

SoundHost::SoundHost() {
    currentSoundHost = this;
}

SoundHost::~SoundHost() {
    Close();
    if (currentSoundHost == this) {
        currentSoundHost = nullptr;
    }
}

SoundHost* SoundHost::current() {
    return currentSoundHost;
}

bool SoundHost::LoadModule(SoundKind kind) {
    LogStep("Loading Sound System interface");
    LogStep("Loading module: ");
    // Checked before closing anything, so an unknown kind leaves the current sound system running.
    if (kind != kSoundModule && kind != kSoundNone) {
        return false;
    }
    if (sound_ != nullptr || module_ != nullptr) {
        // Only the built-in branch below sets this flag again, so a module that fails to load does
        // not leave it on.
        noSound_ = false;
        Close();
    }
    if (kind == kSoundModule) {
        LogAppend("AudioPort.dll");
        module_ = LoadLibraryA("AudioPort.dll");
        if (module_ == nullptr) {
            LogFailed();
            code = kModuleNotLoaded;
            return false;
        }
        LogSucceeded();
        LogStep("Loading Sound System module functions");
        auto factory = reinterpret_cast<CreateSoundInterfaceFunction>(
            GetProcAddress(module_, "CreateSoundInterface"));
        // The module handle is kept on this path and freed by the next Close.
        if (factory == nullptr) {
            LogFailed();
            code = kFunctionMissing;
            return false;
        }
        LogSucceeded();
        sound_ = factory(0);
        if (sound_ == nullptr) {
            // A module that will not make its interface is as unusable as one without a
            // factory.
            code = kFunctionMissing;
            return false;
        }
    } else {
        LogSkipped();
        LogNote("Setting NoSound - Successful");
        noSound_ = true;
        // No module belongs to this object, so module_ stays null; Close deletes it like one made
        // by a factory.
        sound_ = new NoSoundInterface();
    }
    kind_ = kind;
    return true;
}

bool SoundHost::ChangeSoundSystem(SoundKind kind) {
    noSound_ = false;
    LogStep("Changing Sound System");
    // Leaves nothing loaded, so LoadModule skips its own Close. If the load then fails, the
    // previous sound system is already gone.
    Close();
    const bool loaded = LoadModule(kind);
    if (loaded) {
        LogSucceeded();
    } else {
        LogFailed();
    }
    return loaded;
}

bool SoundHost::InitSound(HWND* window) {
    if (sound_ == nullptr) {
        code = kInitFailed;
        return false;
    }
    LogStep("Initializing %s Sound System", sound_->GetName());
    if (!sound_->Init(window, noSound_)) {
        sound_->ShowError();
        code = kInitFailed;
        return false;
    }
    return true;
}

bool SoundHost::Close() {
    LogStep("Closing Sound System");
    if (sound_ != nullptr) {
        LogStep("Closing %s Sound System", sound_->GetName());
        // A failed Shutdown is shown and logged, but the release goes on regardless.
        if (!sound_->Shutdown()) {
            sound_->ShowError();
            LogFailed();
        } else {
            LogSucceeded();
        }
        // The interface goes before its module, because the destructor of a module's interface is
        // code inside that DLL.
        delete sound_;
        sound_ = nullptr;
        kind_ = 0;
    }
    if (module_ != nullptr) {
        LogNote("Unloding Sound System Interface DLL");
        FreeLibrary(module_);
        module_ = nullptr;
    }
    return true;
}

const char* SoundHost::GetMessage() const {
    switch (code) {
    case kModuleNotLoaded:
        return "Could not load AudioPort.dll library. File do not exist or is corrupted.";
    case kFunctionMissing:
        return "Could not find one of AudioPort.dll function. Library file may be corrupted.";
    case kInitFailed:
        return "Sound System initialization error. \nYou can run demo with NoSound option (not "
               "recommended).";
    default:
        return "Unknown Sound System error has occured.";
    }
}
