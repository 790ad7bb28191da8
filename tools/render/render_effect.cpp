#include <cstdio>

#include "tools/render/commands.h"

namespace glimmora::render {

int runEffect(const Arguments&) {
    std::fprintf(stderr, "glimmora-render: the effect command is not available yet\n");
    return 2;
}

}  // namespace glimmora::render
