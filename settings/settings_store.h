#pragma once
// The per-user store of a saver's settings: keys named by paths such as
// "Software/Glimmora/<SaverName>" and "Software/Glimmora/<SaverName>/PlayList",
// each holding named integer and string values. A boolean is the integer 1 or 0; any non-zero
// integer reads as true.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glimmora {

struct SettingValue {
    enum class Type { Integer, String };
    Type type = Type::Integer;
    int32_t number = 0;
    std::string text;

    static SettingValue integer(int32_t n) { return {Type::Integer, n, {}}; }
    static SettingValue string(std::string s) { return {Type::String, 0, std::move(s)}; }
    bool operator==(const SettingValue&) const = default;
};

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    // Every value of a key, read at once; nothing when the key does not exist.
    virtual std::optional<std::map<std::string, SettingValue>> values(const std::string& key) = 0;

    bool keyExists(const std::string& key) { return values(key).has_value(); }
    // The value, or nothing when the key or the value does not exist.
    std::optional<SettingValue> value(const std::string& key, const std::string& name);

    // Creates the key when needed, sets the values in the given order and removes
    // the named deletions; all or nothing. False when the store cannot be written.
    virtual bool write(const std::string& key,
                       const std::vector<std::pair<std::string, SettingValue>>& values,
                       const std::vector<std::string>& deletions = {}) = 0;
};

// The key of a saver's settings, and of its custom playlist.
std::string settingsKey(const std::string& saverName);
std::string playlistKey(const std::string& saverName);

}  // namespace glimmora
