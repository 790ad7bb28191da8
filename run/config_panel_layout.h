#pragma once
// Which parts of the configuration panel a package shows: its pages, the
// website button, the web banner, the dual-monitor group and the parts of the
// Sound page that fit its melodies and its permission for a playlist of the
// user's own.

#include <array>
#include <cstdint>
#include <string_view>

#include "package/format.h"
#include "run/config_panel_state.h"

namespace glimmora {

enum class PanelPage { General, Position, Effects, Sound, Behavior };
inline constexpr size_t kPanelPageCount = 5;
// The pages in the order of their tabs, by their design captions.
inline constexpr std::array<std::string_view, kPanelPageCount> kPanelPageNames = {
    "General", "Position", "Effects", "Sound", "Behavior"};

struct ConfigPanelLayout {
    // Each page's tab, in tab order; a package can hide any of them.
    std::array<bool, kPanelPageCount> pageVisible{};
    bool websiteButtonVisible = false;
    // The web banner area above the pages, and whether a click on it opens an address.
    bool bannerVisible = false;
    bool bannerClickable = false;
    bool dualMonitorGroupVisible = false;
    // Sound page: "Use built-in playlist", "Use my own playlist" and "Edit My Playlist...".
    bool playlistChoiceVisible = true;
    bool builtInPlaylistEnabled = true;
    // "Shuffle playlist item order" and "Select and play just one random playlist item".
    bool melodyOrderChoicesVisible = true;
};

ConfigPanelLayout configPanelLayout(const PackageHeader& header, const PackageTexts& texts,
                                    int screenCount);

// The Sound page's rule for a package without melodies: the user's own
// playlist is the only one there is.
void applySoundPageRules(const PackageHeader& header, ConfigPanelState& state);

}  // namespace glimmora
