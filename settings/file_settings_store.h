#pragma once
// SettingsStore kept in text files: one file per saver under
// <config folder>/Glimmora/, named after the saver with every character that
// could leave the folder replaced. Each file holds the saver's keys as sections:
//
//   [Software/Glimmora/Demo]
//   Seconds=int:5
//   Effect=str:\x01\x05x
//
// Strings escape backslash, control characters and bytes above 127 as \xHH.
// Writes go to a temporary file that is flushed to disk and renamed over the
// old one, so a crash or a full disk never leaves a half-written settings file;
// a file that exists but cannot be read is not replaced (the write fails).

#include <map>

#include "settings/settings_store.h"

namespace glimmora {

class FileSettingsStore final : public SettingsStore {
  public:
    // configFolder: $XDG_CONFIG_HOME, else ~/.config, when empty.
    explicit FileSettingsStore(std::string configFolder = {});

    std::optional<std::map<std::string, SettingValue>> values(const std::string& key) override;
    bool write(const std::string& key,
               const std::vector<std::pair<std::string, SettingValue>>& values,
               const std::vector<std::string>& deletions = {}) override;

    // The file that holds a key's values; empty for keys outside Software/Glimmora/<name>.
    std::string fileForKey(const std::string& key) const;
    // The folder of every saver's file: <config folder>/Glimmora.
    const std::string& folder() const { return folder_; }

  private:
    using Section = std::vector<std::pair<std::string, SettingValue>>;
    using Sections = std::map<std::string, Section>;
    static Sections load(const std::string& file);

    std::string folder_;
};

// A saver name made safe as one file name: no '/', no leading dot, no control characters.
std::string settingsFileName(const std::string& saverName);

}  // namespace glimmora
