/*
 * Keeps the saver and the delay as key=value lines in one file and builds the desktop entry that
 * starts the watcher at login. Writing and removing deal with both files, while reading looks at
 * the settings file alone and checks what it finds before handing it on. The paths are worked out
 * anew at each call, so no state is held between calls.
 */
#include "tools/idle/enabled_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <charconv>

#include "tools/idle/command_line.h"

namespace glimmora::idle {

namespace {

// The generic location carries no application name, so the settings folder and the shared
// autostart folder can both hang below it.
std::string configFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

bool writeAtomically(const std::string& path, const std::string& text, std::string& why) {
    const QString file = QString::fromStdString(path);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        why = "cannot make the folder of " + path;
        return false;
    }
    // The target is replaced only by commit(). After a failed open or a short write the chain
    // stops before it, and the earlier file stays as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit()) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

std::string settingsFilePath() {
    return configFolder() + "/Glimmora/idle.conf";
}
std::string autostartEntryPath() {
    return configFolder() + "/autostart/glimmora-idle.desktop";
}

std::optional<EnabledSettings> readEnabledSettings() {
    QFile file(QString::fromStdString(settingsFilePath()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The delay starts at zero, which the check at the end refuses, so a file without a usable
    // AfterSeconds yields nothing.
    EnabledSettings settings;
    while (!file.atEnd()) {
        const std::string line = file.readLine().trimmed().toStdString();
        // Only the first '=' splits the line: "Saver=/a=b" gives the value "/a=b".
        const size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "Saver") settings.saverFile = value;
        if (key == "AfterSeconds") {
            long long seconds = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), seconds);
            // The number must fill the whole value: "300s" stops at the 's' and is ignored.
            if (error == std::errc() && end == value.data() + value.size())
                settings.after = std::chrono::seconds(seconds);
        }
    }
    // The delays the command line takes (up to a day): much longer ones overflow
    // the milliseconds of the idle sources' timeouts (32 bits) or of the
    // conversion itself.
    if (settings.saverFile.empty() || settings.after.count() <= 0 || settings.after > kLongestDelay)
        return std::nullopt;
    return settings;
}

// Works in two passes, quoting first and string escapes second, and the order matters: a$b becomes
// "a\$b", then "a\\$b". A single backslash in the argument ends up as four.
std::string execArgument(const std::string& argument) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool needsQuotes =
        argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    for (char c : argument) {
        // A lone '%' would start a field code in Exec, so it is doubled whether or not quotes are
        // needed.
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
        quoted += c;
    }
    if (needsQuotes) quoted = '"' + quoted + '"';
    // The Exec value is a string value too, whose own escapes come on top.
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::string autostartEntry(const std::string& watcherProgram) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Glimmora idle watcher\n"
           "Comment=Starts the Glimmora screen saver when the session is idle\n"
           "Exec=" +
           execArgument(watcherProgram) +
           " --autostart\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool writeEnabled(const EnabledSettings& settings, const std::string& watcherProgram,
                  std::string& why) {
    // A line break would end the Saver line early, and the rest would be read back as a line of
    // its own.
    if (settings.saverFile.find_first_of("\r\n") != std::string::npos) {
        why = "a saver file name with a line break cannot be stored";
        return false;
    }
    const std::string text = "# Written by glimmora-idle --enable\nSaver=" + settings.saverFile +
                             "\nAfterSeconds=" + std::to_string(settings.after.count()) + "\n";
    // The settings go first: the entry is written only once they are in place.
    return writeAtomically(settingsFilePath(), text, why) &&
           writeAtomically(autostartEntryPath(), autostartEntry(watcherProgram), why);
}

bool removeEnabled() {
    // Both removals run before the results are joined, since a direct || would skip the entry once
    // the settings file was removed.
    const bool settings = QFile::remove(QString::fromStdString(settingsFilePath()));
    const bool entry = QFile::remove(QString::fromStdString(autostartEntryPath()));
    return settings || entry;
}

}  // namespace glimmora::idle
