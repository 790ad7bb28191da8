/*
 * Works out which program plays a saver and with which arguments, without starting it: the file
 * checks come first, and showCommandFor() turns their results into a command.
 */
#include "tools/idle/show_command.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <filesystem>

namespace glimmora::idle {

ShowCommand showCommandFor(const std::string& saverFile, bool executable,
                           const std::string& player) {
    // player is not read in this case, so it may be empty for an executable saver.
    if (executable) return {saverFile, {"/s"}, {}};
    return {player, {"--package", saverFile, "/s"}, {}};
}

bool isExecutableFile(const std::string& path) {
    // Taking an error_code keeps a missing path from throwing. A directory can pass X_OK too,
    // hence the regular-file test.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> findPlayer() {
    const std::string beside = QCoreApplication::applicationDirPath().toStdString() + "/glimmora";
    if (isExecutableFile(beside)) return beside;
    const QString found = QStandardPaths::findExecutable("glimmora");
    if (!found.isEmpty()) return found.toStdString();
    return std::nullopt;
}

std::optional<std::string> resolveSaverFile(const std::string& saverFile, std::string& why) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(saverFile, error);
    if (error || !std::filesystem::is_regular_file(absolute, error)) {
        why = saverFile + ": not a file";
        return std::nullopt;
    }
    if (access(absolute.c_str(), R_OK) != 0) {
        why = saverFile + ": cannot be read";
        return std::nullopt;
    }
    // Works on the text alone: /a/./b//c becomes /a/b/c, and symbolic links stay as given.
    return absolute.lexically_normal().string();
}

}  // namespace glimmora::idle
