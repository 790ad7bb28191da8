#pragma once
// A SettingsStore held in memory: for the headless renderer (which plays a
// package with its own defaults) and for tests.

#include <map>

#include "settings/settings_store.h"

namespace glimmora {

class MemorySettingsStore final : public SettingsStore {
  public:
    std::optional<std::map<std::string, SettingValue>> values(const std::string& key) override {
        const auto k = keys_.find(key);
        if (k == keys_.end()) return std::nullopt;
        return k->second;
    }
    bool write(const std::string& key,
               const std::vector<std::pair<std::string, SettingValue>>& values,
               const std::vector<std::string>& deletions = {}) override {
        auto& entries = keys_[key];
        for (const std::string& name : deletions) entries.erase(name);
        for (const auto& entry : values) entries[entry.first] = entry.second;
        return true;
    }

  private:
    std::map<std::string, std::map<std::string, SettingValue>> keys_;
};

}  // namespace glimmora
