#include <cstdio>

#include "tools/render/commands.h"

namespace glimmora::render {

int runShow(const Arguments&) {
    std::fprintf(stderr, "glimmora-render: the show command is not available yet\n");
    return 2;
}

}  // namespace glimmora::render
