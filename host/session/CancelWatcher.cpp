/*
 * Catches SIGINT and SIGTERM on a dedicated thread. The constructor blocks the signals before that
 * thread starts, and threads created later inherit the mask. The first signal sets the cancelled
 * flag and runs the armed action under the mutex, and a second one ends the process. The
 * destructor wakes the thread with SIGUSR1, joins it and restores the saved mask.
 */
#include "host/session/CancelWatcher.h"

#include <signal.h>
#include <unistd.h>

namespace {

// SIGUSR1 only wakes the watcher when the program ends.
sigset_t WatchedSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGUSR1);
    return set;
}

}  // namespace

CancelWatcher::CancelWatcher() {
    const sigset_t set = WatchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask_);
    thread_ = std::thread([this] { Watch(); });
}

CancelWatcher::~CancelWatcher() {
    // The flag is set before the wake-up signal, so the woken thread sees it and returns.
    stopping_ = true;
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void CancelWatcher::Arm(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    action_ = std::move(action);
}

void CancelWatcher::Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    action_ = nullptr;
}

void CancelWatcher::Watch() {
    const sigset_t set = WatchedSignals();
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        if (signal == SIGUSR1) {
            if (stopping_) return;
            continue;
        }
        // exchange returns the earlier value, so only the first request reaches the action.
        if (cancelled_.exchange(true)) {
            // A second request: the user does not want to wait for the library to stop.
            static const char kText[] = "\nnpar: cancelled\n";
            [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kText, sizeof kText - 1);
            ::_exit(130);
        }
        // Holding the mutex during the action is what makes Disarm wait until the action has
        // finished.
        std::lock_guard<std::mutex> lock(mutex_);
        if (action_) action_();
    }
}
