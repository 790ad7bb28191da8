#include <cstdio>

#include "tools/render/commands.h"

namespace glimmora::render {

int runGradient(const Arguments&) {
    std::fprintf(stderr, "glimmora-render: the gradient command is not available yet\n");
    return 2;
}

}  // namespace glimmora::render
