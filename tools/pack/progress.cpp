#include "tools/pack/progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace glimmora::pack {

ProgressBar::ProgressBar(std::string label)
    : label_(std::move(label)),
      start_(std::chrono::steady_clock::now()),
      terminal_(isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() {
    if (shown_ && terminal_) std::fputc('\n', stderr);
}

void ProgressBar::update(int64_t done, int64_t total) {
    if (total <= 0) return;
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) return;
    shown_ = true;
    // A total planned ahead may come out a little short.
    const int percent = int(std::min(done, total) * 100 / total);
    // On a terminal the bar is redrawn in place; in a log, one line per tenth.
    if (terminal_ ? percent == lastPercent_ : percent / 10 == lastPercent_ / 10) return;
    lastPercent_ = percent;
    constexpr int kWidth = 40;
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "%s%s [%.*s%*s] %3d%%%s", terminal_ ? "\r" : "", label_.c_str(), filled,
                 "########################################", kWidth - filled, "", percent,
                 terminal_ ? "" : "\n");
    std::fflush(stderr);
}

}  // namespace glimmora::pack
