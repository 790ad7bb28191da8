#pragma once
// The settings a run works with: the package defaults, each replaced by the
// user's stored value when there is one. The table of values (name, type,
// member) is data; reading and writing walk it in its order.

#include <cstdint>
#include <string>
#include <vector>

#include "package/format.h"
#include "settings/settings_store.h"

namespace glimmora {

struct EffectiveSettings {
    int32_t Seconds = 5;
    int32_t Stretch = 0;
    int32_t DisplayOrder = 0;
    bool DesktopStart = false;
    bool Loop = false;
    bool Mute = false;
    bool ShuffleMelody = false;
    std::string Effect;
    int32_t EffectSpeed = 5;
    bool PlayOneRandom = false;
    bool ExitMouseMove = false;
    bool ExitMouseButton = false;
    bool ExitKeyboard = false;
    bool ExitESC = false;
    bool UseCustomPlaylist = false;  // no package default: off
    bool DisableTwoMonitors = false;

    bool operator==(const EffectiveSettings&) const = default;
};

struct SettingDescription {
    const char* name;
    enum class Kind { Integer, Boolean, String } kind;
    int32_t EffectiveSettings::* integer = nullptr;
    bool EffectiveSettings::* boolean = nullptr;
    std::string EffectiveSettings::* string = nullptr;
};
// The sixteen values, in the order they are read and written.
extern const std::vector<SettingDescription> kSettingsTable;

EffectiveSettings settingsFromPackage(const PackageHeader& header, const PackageTexts& texts);

// Overlays the stored values of the saver's key. A value stored with the wrong
// type fails the read (the package read fails with it); error names the value.
bool overlayStoredSettings(SettingsStore& store, const std::string& saverName,
                           EffectiveSettings& settings, std::string* error = nullptr);

// Writes every value of the table, in the table's order, creating the key.
bool writeSettings(SettingsStore& store, const std::string& saverName,
                   const EffectiveSettings& settings);

// A presentation ends on ESC only, whatever the package and the user said.
void forcePresentationExitSettings(EffectiveSettings& settings);

// The custom playlist: item0, item1, ... up to the first missing index. Empty
// values stay as empty entries (nothing is played for them).
std::vector<std::string> readPlaylist(SettingsStore& store, const std::string& saverName);
// Writes item0 .. item(n-1) and removes item(n), so readers stop after the list.
bool writePlaylist(SettingsStore& store, const std::string& saverName,
                   const std::vector<std::string>& entries);

}  // namespace glimmora
