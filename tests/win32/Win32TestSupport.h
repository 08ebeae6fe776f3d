// A null-backend fixture with a window class whose procedure records what it receives.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Win32Testing.h"

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class NullLayerTest : public ::testing::Test {
public:
    // Every message the recording class's procedure got, in order.
    static std::vector<RecordedMessage>& received();

protected:
    void SetUp() override;
    void TearDown() override;

    // A new visible-less window of the recording class.
    HWND createWindow();
    // Takes every waiting message, dispatching each; returns the message numbers in order.
    std::vector<UINT> drain();

private:
    std::vector<HWND> windows_;
};

extern const char* const kTestClassName;
