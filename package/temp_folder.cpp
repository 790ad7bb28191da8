#include "package/temp_folder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace glimmora {

namespace {

std::string baseFolder() {
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        struct stat info = {};
        if (value && *value == '/' && stat(value, &info) == 0 && S_ISDIR(info.st_mode))
            return value;
    }
    return "/tmp";
}

// True when path is a real folder (not a symlink) owned by us and closed to others.
bool isPrivateFolder(const std::string& path) {
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

// Each process extracts into a folder of its own inside the user's folder, so
// that two runs at once (a presentation and the screen saver, one saver per
// screen) never overwrite or delete each other's files under the fixed names.
// The folder goes when the process ends; one left by a process that died is
// removed by the next run.
constexpr std::string_view kRunFolderPrefix = "run-";

std::string runFolderName(pid_t pid) {
    return std::string(kRunFolderPrefix) + std::to_string(pid);
}

// Removes the run folders of processes that no longer exist.
void removeFoldersOfEndedRuns(const std::string& userFolder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(userFolder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kRunFolderPrefix)) continue;
        char* rest = nullptr;
        const long pid = std::strtol(name.c_str() + kRunFolderPrefix.size(), &rest, 10);
        if (pid <= 0 || *rest != '\0' || pid == getpid()) continue;
        if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // still running, or unknown
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

// The first time this process uses a user folder.
void removeFoldersOfEndedRunsOnce(const std::string& userFolder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    std::lock_guard lock(mutex);
    if (swept.insert(userFolder).second) removeFoldersOfEndedRuns(userFolder);
}

// Removes this process's run folder at exit, with whatever is still in it (the
// logo, a melody the show had not let go of yet). A process forked from the
// one that made a folder (a broker, a test's child) leaves it to its maker.
struct RunFolderRemoval {
    struct Folder {
        std::string path;
        pid_t maker;
    };
    std::mutex mutex;
    std::vector<Folder> folders;
    ~RunFolderRemoval() {
        for (const Folder& folder : folders) {
            if (folder.maker != getpid()) continue;
            std::error_code ignored;
            std::filesystem::remove_all(folder.path, ignored);
        }
    }
    void add(const std::string& path) {
        std::lock_guard lock(mutex);
        const pid_t self = getpid();
        for (const Folder& folder : folders)
            if (folder.path == path && folder.maker == self) return;
        folders.push_back({path, self});
    }
};

RunFolderRemoval& runFolderRemoval() {
    static RunFolderRemoval removal;
    return removal;
}

}  // namespace

std::string TempFolder() {
    const std::string userFolder = baseFolder() + "/glimmora-" + std::to_string(getuid());
    if (mkdir(userFolder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create " + userFolder);
    if (isPrivateFolder(userFolder)) {
        removeFoldersOfEndedRunsOnce(userFolder);
        const std::string folder = userFolder + "/" + runFolderName(getpid());
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot create " + folder);
        if (isPrivateFolder(folder)) {
            runFolderRemoval().add(folder);
            return folder + "/";
        }
    }

    // Someone else holds the usual name: use a fresh private folder for this process.
    static std::once_flag once;
    static std::string fallback;
    std::call_once(once, [] {
        std::string pattern = baseFolder() + "/glimmora-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            fallback = pattern + "/";
            runFolderRemoval().add(pattern);
        }
    });
    if (fallback.empty()) throw std::runtime_error("no private temporary folder can be made");
    return fallback;
}

std::string_view maskFileName(int maskType) {
    switch (maskType) {
        case 0:
            return "SSMASK.bmp";
        case 1:
            return "SSMASK.png";
        default:
            return "SSMASK.gif";
    }
}

std::string tempFilePath(std::string_view prefix, std::string_view extension) {
    std::string name(prefix);
    for (char c : extension) name += (c == '/' || c == '\0') ? '_' : c;
    return TempFolder() + name;
}

}  // namespace glimmora
