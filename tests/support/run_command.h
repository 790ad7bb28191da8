#pragma once
// Runs a command through the shell and collects its exit status, stdout and stderr.

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace glimmora::test {

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline CommandResult runCommand(const std::string& command) {
    TempDir dir;
    const std::string out = dir.file("out"), err = dir.file("err");
    const int raw = std::system((command + " >" + out + " 2>" + err).c_str());
    CommandResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto o = readBytes(out), e = readBytes(err);
    result.out.assign(o.begin(), o.end());
    result.err.assign(e.begin(), e.end());
    return result;
}

}  // namespace glimmora::test
