/*
 * Draws the library's progress as a one-line bar that is redrawn in place behind a carriage
 * return. Report, the callback held in the CFProgress, turns done/total into a whole percent and
 * redraws only when that percent changes. Finish blanks the line once something was drawn, and the
 * destructor calls Finish, so the bar is removed before the reporter goes away.
 */
#include "host/session/ProgressReporter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

ProgressReporter::ProgressReporter(bool enabled, std::FILE* out) : enabled_(enabled), out_(out) {
    // The CFProgress carries this object as its handle, which is how the static Report finds the
    // reporter.
    progress_ = CFProgress{this, &Report};
}

ProgressReporter::~ProgressReporter() { Finish(); }

void ProgressReporter::Render(double done, double total, char (&line)[64]) {
    // A zero or negative total, or a non-finite ratio, draws an empty bar; e.g. done 3 of total 4
    // gives fraction 0.75, 30 of 40 cells filled and " 75%".
    const double fraction = total > 0 && std::isfinite(done / total) ? std::clamp(done / total, 0.0, 1.0) : 0.0;
    constexpr int kWidth = 40;
    const int filled = static_cast<int>(fraction * kWidth);
    int n = 0;
    line[n++] = '[';
    for (int i = 0; i < kWidth; ++i) line[n++] = i < filled ? '#' : ' ';
    std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "] %3d%%", static_cast<int>(fraction * 100));
}

std::uint32_t ProgressReporter::Report(void* handle, double done, double total, std::int32_t*) {
    ProgressReporter& self = *static_cast<ProgressReporter*>(handle);
    if (!self.enabled_) return 0;
    // lastPercent_ starts at -1, so the first report draws the bar even at 0%.
    const int percent = total > 0 ? static_cast<int>(std::clamp(done / total, 0.0, 1.0) * 100) : 0;
    if (percent == self.lastPercent_) return 0;  // redraw only when the figure changes
    self.lastPercent_ = percent;
    char line[64];
    Render(done, total, line);
    std::fprintf(self.out_, "\r%s", line);
    std::fflush(self.out_);
    self.drawn_ = true;
    return 0;
}

void ProgressReporter::Finish() {
    if (!drawn_) return;
    // 48 spaces cover the longest line Render makes: one bracket, 40 cells, the closing bracket, a
    // space, three digits and "%", 47 characters in all.
    std::fprintf(out_, "\r%*s\r", 48, "");
    std::fflush(out_);
    drawn_ = false;
}

bool ProgressWanted(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) == 1; }
