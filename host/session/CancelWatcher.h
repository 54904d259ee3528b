#pragma once
// Turns Ctrl-C (SIGINT) and SIGTERM into a cancel request. The signals are blocked in every
// thread; one small thread waits for them with sigwait, so the cancel action runs as ordinary
// code, not in a signal handler. Construct it before any other thread starts.

#include <atomic>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <thread>

class CancelWatcher {
public:
    CancelWatcher();
    ~CancelWatcher();
    CancelWatcher(const CancelWatcher&) = delete;
    CancelWatcher& operator=(const CancelWatcher&) = delete;

    // While armed, a signal calls `action` (on the watcher's thread). Disarm waits for a running
    // action to finish, so the action's objects may be destroyed after it. A signal before arming
    // only sets Cancelled(); check it after arming. A second signal ends the program at once
    // (exit code 130), for a library that does not stop.
    void Arm(std::function<void()> action);
    void Disarm();
    bool Cancelled() const { return cancelled_; }

private:
    void Watch();

    std::mutex mutex_;
    std::function<void()> action_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> stopping_{false};
    sigset_t previousMask_;
    std::thread thread_;
};
