#pragma once
// The library's progress, as a bar on stderr when stderr is a terminal (nothing otherwise, so
// logs and pipes stay clean).

#include <cstdint>
#include <cstdio>

#include "cfapi/cf_api.h"

class ProgressReporter {
public:
    ProgressReporter(bool enabled, std::FILE* out);
    ~ProgressReporter();
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    CFProgress* Progress() { return &progress_; }
    // Removes the bar (call before printing anything else).
    void Finish();
    // The bar for a fraction, e.g. "[##########          ]  50%".
    static void Render(double done, double total, char (&line)[64]);

private:
    static std::uint32_t Report(void* handle, double done, double total, std::int32_t* status);

    bool enabled_;
    std::FILE* out_;
    int lastPercent_ = -1;
    bool drawn_ = false;
    CFProgress progress_{};
};

// Enabled unless quiet, and only when stderr is a terminal.
bool ProgressWanted(bool quiet);
