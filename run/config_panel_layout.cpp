/*
 * Works out what the panel shows from the package header, its texts and the screen count, and
 * forces the playlist choice when there are no melodies.
 */
#include "run/config_panel_layout.h"

namespace glimmora {

ConfigPanelLayout configPanelLayout(const PackageHeader& h, const PackageTexts& texts,
                                    int screenCount) {
    ConfigPanelLayout layout;
    layout.pageVisible = {!h.HideGeneralTab, !h.HidePositionTab, !h.HideEffectsTab, !h.HideSoundTab,
                          !h.HideBehaviorTab};
    layout.websiteButtonVisible = !texts.WebsiteLink().empty();
    layout.bannerVisible = h.ConfigBannerSize > 0;
    layout.bannerClickable = layout.bannerVisible && !texts.ConfigBannerLink().empty();
    layout.dualMonitorGroupVisible = screenCount > 1;
    layout.playlistChoiceVisible = h.CustomPlaylistAllowed != 0;
    layout.builtInPlaylistEnabled = h.MelodyCount != 0;
    // Hidden only for exactly one melody without a playlist permission; a count of 0 keeps them
    // visible.
    layout.melodyOrderChoicesVisible = !(h.MelodyCount == 1 && !h.CustomPlaylistAllowed);
    return layout;
}

void applySoundPageRules(const PackageHeader& header, ConfigPanelState& state) {
    // Goes with builtInPlaylistEnabled, which is false for the same count.
    if (header.MelodyCount == 0) state.useCustomPlaylist = true;
}

}  // namespace glimmora
