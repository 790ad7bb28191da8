#pragma once
// The commands of glimmora-render, one per source file. Each takes the
// arguments after its own name and returns the process exit status.

#include <string>
#include <vector>

namespace glimmora::render {

using Arguments = std::vector<std::string>;

int runGradient(const Arguments& arguments);  // render_gradient.cpp
int runCompose(const Arguments& arguments);   // render_compose.cpp
int runEffect(const Arguments& arguments);    // render_effect.cpp
int runShow(const Arguments& arguments);      // render_show.cpp
int runConfig(const Arguments& arguments);    // render_config.cpp

}  // namespace glimmora::render
