/*
 * A set of the lines already said, shared by all threads under one mutex, lets only a line's first
 * insertion print.
 */
#include "platform/media_warnings.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace glimmora {

void sayMediaProblemOnce(const std::string& line) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    if (!said.insert(line).second) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace glimmora
