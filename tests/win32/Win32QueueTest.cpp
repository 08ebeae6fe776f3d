// The message queue: order of sources, timers synthesised by PeekMessageA and run from
// DispatchMessageA, posting from another thread, filters, and window procedures.
#include "tests/win32/Win32TestSupport.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/win32/Win32Signals.h"

#include <atomic>
#include <thread>

namespace {

// A free callback has no fixture to write to, so the ids go into a function-local static. It
// outlives each test, which is why SetUp empties it.
std::vector<UINT_PTR>& timerCalls() {
    static std::vector<UINT_PTR> calls;
    return calls;
}

void RecordingTimer(HWND window, UINT message, UINT_PTR id, DWORD time) {
    (void)time;
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(message, WM_TIMER);
    timerCalls().push_back(id);
}

class QueueTest : public NullLayerTest {
protected:
    void SetUp() override {
        NullLayerTest::SetUp();
        timerCalls().clear();
    }
};

// The sources are filled almost backwards, timer first, then quit, key and posted messages, so the
// expected order can come only from the rank of each source and not from arrival. The two posted
// messages keep their own order.
TEST_F(QueueTest, PostedComeBeforeWindowEventsBeforeTimersAndQuitComesLast) {
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    UINT_PTR timer = SetTimer(nullptr, 0, 10, RecordingTimer);
    ASSERT_NE(timer, 0u);
    Win32AdvanceVirtualClock(10);
    PostQuitMessage(3);
    Win32InjectKey(window, VK_ESCAPE);
    ASSERT_TRUE(PostMessageA(window, WM_USER, 1, 2));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 1, 0, 0));

    std::vector<UINT> order;
    MSG message{};
    WPARAM quitCode = 0;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        // PeekMessageA also returns true for WM_QUIT, unlike GetMessageA, so the loop has to look
        // for it itself and stops without dispatching it.
        if (message.message == WM_QUIT) {
            quitCode = message.wParam;
            break;
        }
        DispatchMessageA(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_KEYDOWN, WM_TIMER, WM_QUIT}));
    EXPECT_EQ(quitCode, 3u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "quit is taken once";
    // Of the four dispatched messages two reach the window procedure: WM_USER + 1 was posted
    // without a window, and the timer tick runs RecordingTimer instead.
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].message, WM_USER);
    EXPECT_EQ(received()[0].lParam, 2);
    EXPECT_EQ(received()[1].wParam, VK_ESCAPE);
    EXPECT_EQ(timerCalls(), std::vector<UINT_PTR>{timer});
    EXPECT_TRUE(KillTimer(nullptr, timer));
}

// A requested period of 0 is raised to 10 ms: nothing is due after 9 ms, and one tick is due after
// 1 ms more.
TEST_F(QueueTest, ThreadTimerRunsFromDispatchAtTheMinimumPeriod) {
    UINT_PTR timer = SetTimer(nullptr, 0, 0, RecordingTimer);
    ASSERT_NE(timer, 0u);
    MSG message{};
    Win32AdvanceVirtualClock(9);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "10 ms is the minimum";
    Win32AdvanceVirtualClock(1);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_TIMER);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, timer);
    EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(&RecordingTimer));
    EXPECT_TRUE(timerCalls().empty()) << "nothing runs before DispatchMessageA";
    DispatchMessageA(&message);
    EXPECT_EQ(timerCalls(), std::vector<UINT_PTR>{timer});

    Win32AdvanceVirtualClock(35); // late by several periods: still one tick
    // The clock goes from 10 to 45 ms and passes 20, 30 and 40, yet the missed periods merge into
    // one message and one callback.
    EXPECT_EQ(drain(), std::vector<UINT>{WM_TIMER});
    EXPECT_EQ(timerCalls().size(), 2u);

    EXPECT_TRUE(KillTimer(nullptr, timer));
    Win32AdvanceVirtualClock(50);
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(KillTimer(nullptr, timer));
}

TEST_F(QueueTest, TwoThreadTimersGetDistinctIds) {
    UINT_PTR first = SetTimer(nullptr, 0, 10, RecordingTimer);
    UINT_PTR second = SetTimer(nullptr, 0, 20, RecordingTimer);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    Win32AdvanceVirtualClock(20);
    drain();
    // At 20 ms both timers are due. Two periods of the 10 ms timer have passed, but it runs once,
    // ahead of the other.
    EXPECT_EQ(timerCalls(), (std::vector<UINT_PTR>{first, second}));
    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
}

// Id 77 belongs to no timer that SetTimer started. The message itself is delivered, but dispatch
// does not jump to the address in lParam on the word of a posted message.
TEST_F(QueueTest, PostedTimerMessageCannotCallAFunctionThatIsNoTimer) {
    ASSERT_TRUE(PostMessageA(nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(&RecordingTimer)));
    EXPECT_EQ(drain(), std::vector<UINT>{WM_TIMER});
    EXPECT_TRUE(timerCalls().empty());
}

TEST_F(QueueTest, PostMessageFromAnotherThreadArrivesInOrder) {
    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    constexpr WPARAM kCount = 2000;
    std::atomic<bool> allPosted{false};
    std::thread poster([&] {
        for (WPARAM i = 0; i < kCount; ++i) {
            // EXPECT and not ASSERT: a failed ASSERT would return from the lambda before allPosted
            // is set, and the loop below would never end.
            EXPECT_TRUE(PostMessageA(window, WM_USER, i, 0));
        }
        allPosted = true;
    });
    std::vector<WPARAM> seen;
    MSG message{};
    // The flag must be read before the queue. Once it reads true every post has finished, so an
    // empty queue is final. The other way round, the last message could arrive between an empty
    // peek and the flag, and the loop would leave it behind.
    while (!allPosted || PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            seen.push_back(message.wParam);
            DispatchMessageA(&message);
        }
    }
    // Joined before the first ASSERT that could return, since destroying a joinable std::thread
    // ends the program.
    poster.join();
    ASSERT_EQ(seen.size(), kCount);
    for (WPARAM i = 0; i < kCount; ++i) {
        ASSERT_EQ(seen[i], i);
    }
    EXPECT_EQ(received().size(), kCount);
}

TEST_F(QueueTest, PostToAMissingWindowFails) {
    HWND window = createWindow();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
    EXPECT_TRUE(drain().empty());
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageAndFiltersSelect) {
    HWND first = createWindow();
    HWND second = createWindow();
    ASSERT_TRUE(PostMessageA(first, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessageA(second, WM_USER + 5, 2, 0));
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.wParam, 1u);
    ASSERT_TRUE(PeekMessageA(&message, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 2u);
    // The message left is WM_USER, one below this range, so nothing matches. The bounds are
    // inclusive: the next call, with equal bounds, picks exactly that number.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(message.hwnd, first);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, QuitIgnoresTheRangeButNotTheWindowFilter) {
    HWND window = createWindow();
    PostQuitMessage(7);
    MSG message{};
    EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    // A range holding only WM_USER still yields WM_QUIT. PM_NOREMOVE keeps the quit pending, so
    // the next call gets it again with code 7.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, DispatchAndSendReturnTheProcedureResult) {
    HWND window = createWindow();
    MSG message{};
    message.hwnd = window;
    message.message = WM_USER + 7;
    // The recording procedure answers with the message number plus 1000. The MSG is filled by
    // hand, as dispatch does not need it to come from the queue.
    EXPECT_EQ(DispatchMessageA(&message), static_cast<LRESULT>(WM_USER + 7 + 1000));
    EXPECT_EQ(SendMessageA(window, WM_USER + 8, 4, 5), static_cast<LRESULT>(WM_USER + 8 + 1000));
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[1].wParam, 4u);
    EXPECT_EQ(received()[1].lParam, 5);
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x4321), WM_USER, 0, 0), 0);
    message.hwnd = nullptr;
    EXPECT_EQ(DispatchMessageA(&message), 0) << "a thread message has no procedure";
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
}

TEST_F(QueueTest, DestroyWindowSendsDestroyAndDropsItsMessagesAndTimers) {
    HWND window = createWindow();
    ASSERT_TRUE(PostMessageA(window, WM_USER, 0, 0));
    Win32InjectKey(window, 'A');
    ASSERT_NE(SetTimer(window, 5, 10, nullptr), 0u);
    ASSERT_TRUE(DestroyWindow(window));
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].message, WM_DESTROY);
    // Ten times the timer's period passes, so a timer, key or posted message that outlived the
    // window would show up in drain.
    Win32AdvanceVirtualClock(100);
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(KillTimer(window, 5));
}

TEST_F(QueueTest, WindowTimerGoesToTheWindowProcedure) {
    HWND window = createWindow();
    EXPECT_EQ(SetTimer(window, 9, 15, nullptr), 9u);
    Win32AdvanceVirtualClock(15);
    EXPECT_EQ(drain(), std::vector<UINT>{WM_TIMER});
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].wParam, 9u);
    EXPECT_TRUE(KillTimer(window, 9));
}

TEST_F(QueueTest, TranslateMessageAddsCharactersForCharacterKeys) {
    struct Case {
        WPARAM key;
        UINT expectedChar; // 0: none
    };
    // Key codes of letters are the capitals; with no Shift involved 'A' gives the character 'a'.
    // The last row gives no character.
    const Case cases[] = {{'A', 'a'}, {'7', '7'}, {VK_RETURN, 13}, {VK_ESCAPE, 27}, {0x70, 0}};
    HWND window = createWindow();
    for (const Case& c : cases) {
        MSG key{};
        key.hwnd = window;
        key.message = WM_KEYDOWN;
        key.wParam = c.key;
        EXPECT_EQ(TranslateMessage(&key), c.expectedChar != 0 ? TRUE : FALSE);
        MSG message{};
        if (c.expectedChar == 0) {
            EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
            continue;
        }
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_CHAR);
        EXPECT_EQ(message.wParam, c.expectedChar);
        EXPECT_EQ(message.hwnd, window);
    }
}

TEST_F(QueueTest, CloseRequestBecomesCloseAndTheDefaultDestroysTheWindow) {
    HWND window = createWindow();
    Win32InjectCloseRequest(window);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_CLOSE);
    EXPECT_EQ(message.hwnd, window);
    int before = Win32WindowCount();
    // The WM_CLOSE taken above was not dispatched, so the window still exists and this direct call
    // is what destroys it.
    EXPECT_EQ(DefWindowProcA(window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Win32WindowCount(), before - 1);
    EXPECT_EQ(DefWindowProcA(window, WM_KEYDOWN, 'B', 0), 0);
}

} // namespace

namespace {

TEST_F(QueueTest, TerminationSignalBecomesOneCloseRequestToTheFirstWindowOnceOneExists) {
    // The handler must be in place before raise, or SIGTERM would end the test program. raise
    // returns after the handler has run, so the recorded signal can be read at once.
    Win32CatchTerminationSignals();
    ASSERT_EQ(Win32TerminationSignal(), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(Win32TerminationSignal(), SIGTERM);
    MSG message{};
    // This peek must not use the request up: it has to come out below, once a window exists.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "no window to close yet";

    HWND window = createWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << "one request per signal";
    EXPECT_TRUE(DestroyWindow(window));
}

// A later signal does not cut the shutdown the first one began short: the process goes on to
// its own end (where it removes its temporary files). SIGHUP is a termination request too.
TEST(TerminationSignalDeathTest, LaterSignalsLetTheShutdownFinish) {
    for (int first : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(first);
        // The statement runs in a child process, so its signals do not touch the test program or
        // the next turn. For SIGINT the child takes SIGINT, SIGTERM and SIGINT again; SIGINT must
        // still be the recorded one and the exit normal with code 7. A child ended by a signal
        // fails the check.
        EXPECT_EXIT(
            {
                Win32CatchTerminationSignals();
                raise(first);
                if (Win32TerminationSignal() != first) {
                    std::exit(1);
                }
                raise(SIGTERM);
                raise(first);
                alarm(0); // the grace time is not what this checks
                std::exit(Win32TerminationSignal() == first ? 7 : 1);
            },
            ::testing::ExitedWithCode(7), "");
    }
}

} // namespace
