/*
 * Carries the settings between three forms: the package's header and texts, the EffectiveSettings
 * struct, and the named values of the store. settingsFromPackage fills the struct, so it comes
 * first; overlayStoredSettings then replaces just the values it finds stored. Reading and writing
 * both walk kSettingsTable, which keeps them agreed on names and types. The playlist has a key of
 * its own and is kept as numbered items.
 */
#include "settings/effective_settings.h"

namespace glimmora {

namespace {

using E = EffectiveSettings;
using Kind = SettingDescription::Kind;

// This helper and the two after it fill the one member pointer that fits the kind; the switches on
// kind below use that pointer and no other.
SettingDescription integer(const char* name, int32_t E::* member) {
    return {name, Kind::Integer, member, nullptr, nullptr};
}
SettingDescription boolean(const char* name, bool E::* member) {
    return {name, Kind::Boolean, nullptr, member, nullptr};
}
SettingDescription string(const char* name, std::string E::* member) {
    return {name, Kind::String, nullptr, nullptr, member};
}

}  // namespace

// The names are the store's value names: after renaming one, values saved under the old name are
// no longer found.
const std::vector<SettingDescription> kSettingsTable = {
    integer("Seconds", &E::Seconds),
    integer("Stretch", &E::Stretch),
    integer("DisplayOrder", &E::DisplayOrder),
    boolean("DesktopStart", &E::DesktopStart),
    boolean("Loop", &E::Loop),
    boolean("Mute", &E::Mute),
    boolean("ShuffleMelody", &E::ShuffleMelody),
    string("Effect", &E::Effect),
    integer("EffectSpeed", &E::EffectSpeed),
    boolean("PlayOneRandom", &E::PlayOneRandom),
    boolean("ExitMouseMove", &E::ExitMouseMove),
    boolean("ExitMouseButton", &E::ExitMouseButton),
    boolean("ExitKeyboard", &E::ExitKeyboard),
    boolean("ExitESC", &E::ExitESC),
    boolean("UseCustomPlaylist", &E::UseCustomPlaylist),
    boolean("DisableTwoMonitors", &E::DisableTwoMonitors),
};

EffectiveSettings settingsFromPackage(const PackageHeader& h, const PackageTexts& texts) {
    EffectiveSettings s;
    s.Seconds = h.Seconds;
    s.Stretch = h.Stretch;
    s.DisplayOrder = h.DisplayOrder;
    s.DesktopStart = h.DesktopStart != 0;
    s.Loop = h.Loop != 0;
    s.Mute = h.Mute != 0;
    s.ShuffleMelody = h.ShuffleMelody != 0;
    s.Effect = texts.Effect();
    s.EffectSpeed = h.EffectSpeed;
    s.PlayOneRandom = h.PlayOneRandom != 0;
    s.ExitMouseMove = h.ExitMouseMove != 0;
    s.ExitMouseButton = h.ExitMouseButton != 0;
    s.ExitKeyboard = h.ExitKeyboard != 0;
    s.ExitESC = h.ExitESC != 0;
    // Not taken from the package: it stays off until a stored value switches it on.
    s.UseCustomPlaylist = false;
    s.DisableTwoMonitors = h.DisableTwoMonitors != 0;
    return s;
}

// False means a value of the wrong type was met. Rows before it are already overlaid by then: a
// bad DisplayOrder leaves the stored Seconds and Stretch in settings, so after a failure they are
// a mixture.
bool overlayStoredSettings(SettingsStore& store, const std::string& saverName,
                           EffectiveSettings& settings, std::string* error) {
    const std::string key = settingsKey(saverName);
    const auto values = store.values(key);  // one read of the whole key
    // Nothing saved under this key is no error: settings keeps what it had.
    if (!values) return true;
    for (const SettingDescription& d : kSettingsTable) {
        const auto found = values->find(d.name);
        if (found == values->end()) continue;
        const SettingValue* stored = &found->second;
        // Booleans are stored as integers, so only String rows expect a string.
        const auto expected =
            d.kind == Kind::String ? SettingValue::Type::String : SettingValue::Type::Integer;
        if (stored->type != expected) {
            if (error)
                *error = std::string("the stored setting \"") + d.name + "\" has the wrong type";
            return false;
        }
        switch (d.kind) {
            case Kind::Integer:
                settings.*d.integer = stored->number;
                break;
            case Kind::Boolean:
                settings.*d.boolean = stored->number != 0;
                break;
            case Kind::String:
                settings.*d.string = stored->text;
                break;
        }
    }
    return true;
}

// Saves every row of the table, changed or not; once they are stored, the overlay finds a value
// for each and the package's own no longer show through.
bool writeSettings(SettingsStore& store, const std::string& saverName,
                   const EffectiveSettings& settings) {
    std::vector<std::pair<std::string, SettingValue>> values;
    for (const SettingDescription& d : kSettingsTable) {
        switch (d.kind) {
            case Kind::Integer:
                values.emplace_back(d.name, SettingValue::integer(settings.*d.integer));
                break;
            case Kind::Boolean:
                values.emplace_back(d.name, SettingValue::integer(settings.*d.boolean ? 1 : 0));
                break;
            case Kind::String:
                values.emplace_back(d.name, SettingValue::string(settings.*d.string));
                break;
        }
    }
    return store.write(settingsKey(saverName), values);
}

// Has to run after overlayStoredSettings, which could otherwise bring stored mouse or keyboard
// exits back.
void forcePresentationExitSettings(EffectiveSettings& settings) {
    settings.ExitMouseMove = false;
    settings.ExitMouseButton = false;
    settings.ExitKeyboard = false;
    settings.ExitESC = true;
}

std::vector<std::string> readPlaylist(SettingsStore& store, const std::string& saverName) {
    std::vector<std::string> entries;
    const auto values = store.values(playlistKey(saverName));
    if (!values) return entries;
    // Stops at the first missing number: with item0, item1 and item3 stored, two entries are read.
    for (size_t k = 0;; ++k) {
        const auto value = values->find("item" + std::to_string(k));
        if (value == values->end()) break;
        const SettingValue& entry = value->second;
        // A value of another type becomes an empty entry instead of ending the list, so the
        // entries after it keep their positions.
        entries.push_back(entry.type == SettingValue::Type::String ? entry.text : std::string());
    }
    return entries;
}

bool writePlaylist(SettingsStore& store, const std::string& saverName,
                   const std::vector<std::string>& entries) {
    std::vector<std::pair<std::string, SettingValue>> values;
    for (size_t k = 0; k < entries.size(); ++k)
        values.emplace_back("item" + std::to_string(k), SettingValue::string(entries[k]));
    // The last argument names the item just past the list, where readPlaylist has to stop: after
    // two entries are saved over five, a leftover item2 would bring the old items 2 to 4 back.
    return store.write(playlistKey(saverName), values, {"item" + std::to_string(entries.size())});
}

}  // namespace glimmora
