// Fuzzes the player's command line: the input is split at NUL bytes into the
// program's path, its arguments and (when the first byte is odd) the value of
// $XSCREENSAVER_WINDOW. Any line must give a run request or an error, never a
// crash, and a request without an error keeps every setting it overrides in
// the option's range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_mode.h"

using namespace glimmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool withWindow = (data[0] & 1) != 0;
    std::vector<std::string> pieces(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += char(data[i]);
    }
    std::string window;
    if (withWindow && pieces.size() > 1) {
        window = pieces.back();
        pieces.pop_back();
    }
    const std::string program = pieces.front();
    const std::vector<std::string> arguments(pieces.begin() + 1, pieces.end());

    const StartupRequest request = recogniseRunMode(program, arguments, window);
    if (!request.error.empty()) return 0;
    for (const StartupRequest::SettingOverride& o : request.overrides)
        if (o.option == nullptr || o.value < o.option->low || o.value > o.option->high)
            std::abort();
    EffectiveSettings settings;
    applySettingOverrides(request, settings);
    for (const std::string& argument : arguments) parseXWindowId(argument);
    return 0;
}
