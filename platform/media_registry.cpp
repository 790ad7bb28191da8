/*
 * Relies on gst_init to load the registry; repeated calls do nothing.
 */
#include "platform/media_registry.h"

#include <gst/gst.h>

namespace glimmora {

void loadMediaRegistry() {
    gst_init(nullptr, nullptr);
}

}  // namespace glimmora
