#include "platform/run_restriction.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/system_call_filter.h"

namespace glimmora {

namespace {

// Read by every run: programs, libraries, plugins, data, fonts, the system's
// settings, and what the toolkit, the C library and the media decoders
// learn about the machine (processors, memory, graphics devices).
constexpr const char* kSystemPaths[] = {
    "/usr",
    "/lib",
    "/lib64",
    "/lib32",
    "/libx32",
    "/bin",
    "/sbin",
    "/etc",
    "/opt",
    "/var/cache/fontconfig",
    "/var/lib/dbus/machine-id",
    "/sys",
    "/proc/self",
    "/proc/cpuinfo",
    "/proc/meminfo",
    "/proc/stat",
    "/proc/filesystems",
};

// Devices: the null and random devices, graphics and sound cards.
constexpr const char* kDevices[] = {"/dev/null",    "/dev/zero", "/dev/full", "/dev/random",
                                    "/dev/urandom", "/dev/dri",  "/dev/snd"};

// Shared memory with the X server (MIT-SHM) and the sound server.
constexpr const char* kSharedMemory = "/dev/shm";

// Beneath the user's configuration, cache and data folders: fonts and their
// cache, the toolkit's logging rules, the sound server's cookie, the media
// framework's plugin registry and plugins, cursor and icon themes.
constexpr const char* kConfigEntries[] = {"fontconfig", "pulse", "QtProject"};
constexpr const char* kCacheEntries[] = {"fontconfig", "gstreamer-1.0"};
constexpr const char* kDataEntries[] = {"fonts", "icons", "gstreamer-1.0"};
constexpr const char* kHomeEntries[] = {".fonts", ".fonts.conf", ".fonts.conf.d", ".icons",
                                        ".Xauthority"};

std::string userFolder(const std::function<const char*(const char*)>& environment,
                       const char* variable, const std::string& home, const char* fallback) {
    const char* value = environment(variable);
    if (value && value[0] == '/') return value;
    return home + "/" + fallback;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer build reads its suppression files when it reports, at the end
// of the run: the files named by "suppressions=PATH" in the sanitizers'
// options.
std::vector<std::string> sanitizerFiles(
    const std::function<const char*(const char*)>& environment) {
    std::vector<std::string> files;
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const char* value = environment(variable);
        if (!value) continue;
        const std::string options = value;
        const std::string key = "suppressions=";
        for (size_t at = options.find(key); at != std::string::npos;
             at = options.find(key, at + 1)) {
            const size_t start = at + key.size();
            files.push_back(options.substr(start, options.find_first_of(": ", start) - start));
        }
    }
    return files;
}
#endif

}  // namespace

bool restrictionTurnedOff() {
    const char* value = std::getenv(kUnrestrictedVariable);
    return value && *value && std::string(value) != "0";
}

std::vector<PathRule> runPathRules(const RunFiles& files,
                                   const std::function<const char*(const char*)>& environment) {
    std::vector<PathRule> rules;
    for (const char* path : kSystemPaths) rules.push_back({path, PathAccess::Read});
    // The media framework's video device plugins list /dev to see whether its
    // devices changed; without the list they are scanned again at each run.
    rules.push_back({"/dev", PathAccess::List});
    for (const char* path : kDevices) rules.push_back({path, PathAccess::Device});
    rules.push_back({kSharedMemory, PathAccess::ReadWrite});

    const char* homeValue = environment("HOME");
    const std::string home = homeValue && homeValue[0] == '/' ? homeValue : "";
    if (!home.empty()) {
        const std::string config = userFolder(environment, "XDG_CONFIG_HOME", home, ".config");
        const std::string cache = userFolder(environment, "XDG_CACHE_HOME", home, ".cache");
        const std::string data = userFolder(environment, "XDG_DATA_HOME", home, ".local/share");
        for (const char* entry : kConfigEntries)
            rules.push_back({config + "/" + entry, PathAccess::Read});
        for (const char* entry : kCacheEntries)
            rules.push_back({cache + "/" + entry, PathAccess::Read});
        for (const char* entry : kDataEntries)
            rules.push_back({data + "/" + entry, PathAccess::Read});
        for (const char* entry : kHomeEntries)
            rules.push_back({home + "/" + entry, PathAccess::Read});
        if (files.readHome) rules.push_back({home, PathAccess::Read});
    }
    // The sound server's folder in the session's runtime folder (its socket is
    // reached as any UNIX socket; the client library checks the folder first).
    if (const char* runtime = environment("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        rules.push_back({std::string(runtime) + "/pulse", PathAccess::Read});
    if (const char* authority = environment("XAUTHORITY"); authority && authority[0] == '/')
        rules.push_back({authority, PathAccess::Read});

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    for (const std::string& file : sanitizerFiles(environment))
        rules.push_back({file, PathAccess::Read});
#endif
    rules.push_back({files.packageFile, PathAccess::Read});
    for (const std::string& file : files.readFiles)
        if (!file.empty()) rules.push_back({file, PathAccess::Read});
    if (!files.privateFolder.empty()) rules.push_back({files.privateFolder, PathAccess::ReadWrite});
    if (!files.settingsFolder.empty())
        rules.push_back(
            {files.settingsFolder, files.writeSettings ? PathAccess::ReadWrite : PathAccess::Read});
    if (!files.wallpaperFolder.empty())
        rules.push_back({files.wallpaperFolder, PathAccess::ReadWrite});
    for (const std::string& folder : files.outputFolders)
        rules.push_back({folder, PathAccess::ReadWrite});
    return rules;
}

namespace {

// The threads of the process: the path restriction holds for the calling
// thread only (and the threads and children it starts later).
size_t threadCount() {
    std::error_code error;
    size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

}  // namespace

void restrictRunPaths(const RunFiles& files) {
    if (const size_t threads = threadCount(); threads > 1) {
        std::fprintf(stderr,
                     "The show runs without its file restriction: %zu threads run already.\n",
                     threads);
        return;
    }
    const LandlockOutcome outcome = restrictPathsAndPorts(
        runPathRules(files, [](const char* name) { return std::getenv(name); }));
    if (outcome.abi == 0)
        std::fprintf(stderr,
                     "This kernel has no Landlock: the show runs without its file restriction.\n");
    else if (!outcome.restricted)
        std::fprintf(stderr, "The show runs without its file restriction: %s\n",
                     outcome.problem.c_str());
}

void restrictRunSystemCalls() {
    std::string error;
    if (!installSystemCallFilter(&error))
        std::fprintf(stderr, "The show runs without its system call filter: %s\n", error.c_str());
}

}  // namespace glimmora
