#include "platform/restricted_library_settings.h"

#include <cstdlib>

namespace glimmora {

namespace {

struct LibrarySetting {
    const char* variable;
    const char* value;
    bool showsOnly;  // set for the runs that show the package only
};

// GLib's settings kept in memory (the desktop's defaults, nothing written);
// Mesa without its on-disk shader cache.
constexpr LibrarySetting kRestrictedSettings[] = {
    {"GSETTINGS_BACKEND", "memory", true},
    {"MESA_SHADER_CACHE_DISABLE", "true", false},
};

}  // namespace

void tellLibrariesWhatTheRestrictionRefuses(bool show) {
    for (const LibrarySetting& setting : kRestrictedSettings)
        if (show || !setting.showsOnly) setenv(setting.variable, setting.value, 0);
}

}  // namespace glimmora
