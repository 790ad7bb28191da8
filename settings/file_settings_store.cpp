/*
 * Keeps settings keys as sections of text files, reading and replacing a file as a whole. A key is
 * first turned into a path by fileForKey(), then load() parses that file into sections; values()
 * returns one section, while write() merges its changes into one and serialises them all again.
 * Nothing is cached between calls, so the file is the only shared state. The text format is
 * defined twice, by escape() and formatValue() for writing and by unescape() and parseValue() for
 * reading, and the two sides must change together.
 */
#include "settings/file_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace glimmora {

namespace {

// Must match the prefix settingsKey() builds, or fileForKey() would refuse the saver's keys.
constexpr std::string_view kRoot = "Software/Glimmora/";

std::string escape(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative, fail the
    // 0x7F test and index the digits wrongly. Here it becomes \xE9.
    for (unsigned char c : text) {
        if (c == '\\' || c < 0x20 || c >= 0x7F) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        // An escape counts only when two hex digits follow: the size test keeps both inside the
        // text, and the end pointer shows both were consumed. "\x4G" or a cut-off "\x4" is
        // therefore kept literally.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16).ptr ==
                text.data() + i + 4) {
            out += char(value);
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string formatValue(const SettingValue& v) {
    return v.type == SettingValue::Type::Integer ? "int:" + std::to_string(v.number)
                                                 : "str:" + escape(v.text);
}

std::optional<SettingValue> parseValue(std::string_view text) {
    if (text.starts_with("str:")) return SettingValue::string(unescape(text.substr(4)));
    if (!text.starts_with("int:")) return std::nullopt;
    int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data() + 4, end, number);
    // The whole rest must be a number, so "int:" and "int:12a" are refused. Unsigned 32-bit input
    // is accepted too and wraps to the same bits: 4294967295 becomes -1.
    if (error != std::errc() || next != end || number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    return SettingValue::integer(int32_t(uint32_t(number)));
}

std::string defaultConfigFolder() {
    // A relative XDG_CONFIG_HOME is passed over, since the result would depend on the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config";
    return "/tmp";
}

bool makeFolders(const std::string& path) {
    // Creates the parents first: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the root
    // slash, and a folder that already exists is no failure.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A settings file that exists but cannot be read would be replaced by one
// without the keys it holds (another saver's, the playlist): not written then.
bool readableOrMissing(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // ENOENT alone means there is nothing to lose; a refusal such as EACCES returns false.
    return errno == ENOENT;
}

// Makes the rename itself durable.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure is not reported: the rename has already happened, and the new file is in place.
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

// Two names may give one file, as "a/b" and "a_b" do. Their values stay apart because sections
// carry the full key.
std::string settingsFileName(const std::string& saverName) {
    std::string name;
    for (unsigned char c : saverName) {
        const bool safe = std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.' ||
                          c == '(' || c == ')' || c >= 0x80;
        name += safe ? char(c) : '_';
    }
    if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
    // Leaves room for the suffixes: 200 bytes plus ".conf" and the temporary ".XXXXXX" make 212,
    // under the usual limit of 255 bytes for a file name.
    if (name.size() > 200) name.resize(200);
    return name + ".conf";
}

FileSettingsStore::FileSettingsStore(std::string configFolder)
    : folder_((configFolder.empty() ? defaultConfigFolder() : configFolder) + "/Glimmora") {}

std::string FileSettingsStore::fileForKey(const std::string& key) const {
    // The empty result is the signal values() and write() test before touching the disk.
    if (!key.starts_with(kRoot)) return {};
    std::string saver = key.substr(kRoot.size());
    // The playlist subkey lives in its saver's file.
    if (saver.ends_with("/PlayList"))
        saver.resize(saver.size() - std::string_view("/PlayList").size());
    return folder_ + "/" + settingsFileName(saver);
}

// A missing or unreadable file gives no sections, just like an empty one; write() therefore checks
// readability before it calls this. Skipped lines are not in the result, so the next write() drops
// them.
FileSettingsStore::Sections FileSettingsStore::load(const std::string& file) {
    Sections sections;
    std::ifstream in(file, std::ios::binary);
    std::string line, current;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = unescape(std::string_view(line).substr(1, line.size() - 2));
            // Creates the section even if no value follows, so an existing but empty key reads as
            // an empty map and not as a missing key.
            sections[current];
            inSection = true;
            continue;
        }
        // The first '=' splits the line, so a string value may itself contain '='.
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;  // not ours: ignore the line
        const std::optional<SettingValue> value =
            parseValue(std::string_view(line).substr(equals + 1));
        if (!value) continue;
        Section& section = sections[current];
        const std::string name = unescape(std::string_view(line).substr(0, equals));
        // When a name is repeated, the last value wins but keeps the place of the first, so a
        // section holds each name once.
        auto existing = std::find_if(section.begin(), section.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (existing != section.end())
            existing->second = *value;
        else
            section.emplace_back(name, *value);
    }
    return sections;
}

std::optional<std::map<std::string, SettingValue>> FileSettingsStore::values(
    const std::string& key) {
    const std::string file = fileForKey(key);
    if (file.empty()) return std::nullopt;
    const Sections sections = load(file);
    const auto section = sections.find(key);
    if (section == sections.end()) return std::nullopt;
    return std::map<std::string, SettingValue>(section->second.begin(), section->second.end());
}

bool FileSettingsStore::write(const std::string& key,
                              const std::vector<std::pair<std::string, SettingValue>>& values,
                              const std::vector<std::string>& deletions) {
    const std::string file = fileForKey(key);
    // The folder must exist before the temporary file can be created in it, and the readability
    // test must precede load(), which cannot report the failure.
    if (file.empty() || !makeFolders(folder_) || !readableOrMissing(file)) return false;
    Sections sections = load(file);
    Section& section = sections[key];
    // Deletions come first, so a name given in both lists ends up set.
    for (const std::string& name : deletions)
        std::erase_if(section, [&](const auto& entry) { return entry.first == name; });
    for (const auto& entry : values) {
        auto existing = std::find_if(section.begin(), section.end(),
                                     [&](const auto& kept) { return kept.first == entry.first; });
        if (existing != section.end())
            existing->second = entry.second;
        else
            section.push_back(entry);
    }

    std::ostringstream text;
    text << "# Glimmora saver settings, written by the player.\n";
    for (const auto& [sectionKey, entries] : sections) {
        text << '[' << escape(sectionKey) << "]\n";
        for (const auto& [name, value] : entries)
            text << escape(name) << '=' << formatValue(value) << '\n';
    }
    const std::string bytes = text.str();

    // The temporary file sits beside the target because rename() replaces atomically only within
    // one file system. mkostemp() fills in the X's in place, so the string afterwards holds the
    // real path.
    std::string temporary = file + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0;
    // write() may take only part of the bytes, so the loop continues from what is done. An
    // interrupted call is retried; a result of 0 counts as failure, which also prevents an endless
    // loop.
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    // The contents must reach the disk before the rename, or a crash could leave the new name on
    // an incomplete file.
    ok = ok && fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), file.c_str()) == 0;
    // The old file is still untouched here; just the temporary one has to go.
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder_);
    return true;
}

}  // namespace glimmora
