// A run-time module with one export, loaded by the library tests.
extern "C" __attribute__((visibility("default"))) int Win32TestModuleAnswer() {
    return 42;
}
