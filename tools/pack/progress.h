#pragma once
// A progress bar on stderr that appears only once an operation has taken more
// than a second: quick builds and extractions stay silent.

#include <chrono>
#include <cstdint>
#include <string>

namespace glimmora::pack {

class ProgressBar {
  public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();
    void update(int64_t done, int64_t total);

  private:
    std::string label_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
    bool terminal_ = false;
    int lastPercent_ = -1;
};

}  // namespace glimmora::pack
