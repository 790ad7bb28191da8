#include <cstdio>

#include "tools/render/commands.h"

namespace glimmora::render {

int runCompose(const Arguments&) {
    std::fprintf(stderr, "glimmora-render: the compose command is not available yet\n");
    return 2;
}

}  // namespace glimmora::render
