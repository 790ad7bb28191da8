#pragma once
// What a test reads of a running glimmora-idle: its state file
// ($XDG_RUNTIME_DIR/glimmora-idle.state, one "key=value" a line) and whether
// the processes it names are alive.

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace glimmora::test {

inline std::map<std::string, std::string> watcherState(const std::string& runtime) {
    std::ifstream in(runtime + "/glimmora-idle.state");
    std::istringstream lines(std::string(std::istreambuf_iterator<char>(in), {}));
    std::map<std::string, std::string> state;
    for (std::string line; std::getline(lines, line);)
        if (const size_t equals = line.find('='); equals != std::string::npos)
            state.emplace(line.substr(0, equals), line.substr(equals + 1));
    return state;
}

// One value of the state; empty when the state has none.
inline std::string watcherStateValue(const std::string& runtime, const std::string& key) {
    const auto state = watcherState(runtime);
    const auto found = state.find(key);
    return found == state.end() ? std::string() : found->second;
}

inline bool processExists(const std::string& pid) {
    return !pid.empty() && access(("/proc/" + pid).c_str(), F_OK) == 0;
}

// The manifest of a one-picture saver with the demo's exit banner, for
// glimmora-pack build; the show ends on any key.
inline std::string bannerSaverManifest(const std::string& saverName) {
    const std::string demo = std::string(GLIMMORA_SOURCE_DIR) + "/demo/";
    return "SaverName = \"" + saverName +
           "\"\nSeconds = 30\nExitKeyboard = true\nExitESC = true\n" + "exit_banner = \"" + demo +
           "exit-banner.png\"\n[[item]]\nfile = \"" + demo + "pictures/dusk.jpg\"\n";
}

}  // namespace glimmora::test
