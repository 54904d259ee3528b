#pragma once
// Two pieces of work at once: the second on a thread of its own, the first on the caller's.

#include <exception>
#include <thread>

// Runs both and returns when both are done; an exception of either is rethrown (the first's
// before the second's), never while the other still runs.
template <class First, class Second>
void RunSideBySide(First&& first, Second&& second) {
    std::exception_ptr secondError;
    std::thread worker([&] {
        try {
            second();
        } catch (...) {
            secondError = std::current_exception();
        }
    });
    std::exception_ptr firstError;
    try {
        first();
    } catch (...) {
        firstError = std::current_exception();
    }
    worker.join();
    if (firstError) std::rethrow_exception(firstError);
    if (secondError) std::rethrow_exception(secondError);
}
