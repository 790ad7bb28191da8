/*
 * Holds the table of captioned controls and builds their texts from it. RenameFormControls walks
 * the whole table for setting up a panel, while panelCaption looks up a single control. Both put a
 * row's key through the caption table and then append its suffix, so a change to that rule has to
 * be made in both.
 */
#include "run/panel_captions.h"

namespace glimmora {

// The key goes to Translate exactly as written, ampersand included, so editing one changes what is
// looked up. Keys may repeat, as "General" does for a tab and a group box, but control names
// should not, since panelCaption stops at the first match. The vector is filled during static
// initialization, so initializers of globals in other source files must not rely on it.
const std::vector<PanelCaption> kPanelCaptions = {
    {"btnAbout", "About", "..."},
    {"btnClose", "Close", ""},
    {"btnWebsite", "Website", "..."},
    {"Link", "This screen saver was created with Glimmora", ""},
    {"rbSizeResize", "&Resize to fit screen", " *"},
    {"rbSizeResizeBig", "Resize &only if too big to fit screen", " *"},
    {"tsGeneral", "General", ""},
    {"GroupBox10", "General", ""},
    {"Label12", "&Display each image for", ""},
    {"Label13", "seconds", ""},
    {"rbMixed", "&Shuffle", ""},
    {"rbRandom", "&Random", ""},
    {"rbSequential", "&Sequential", ""},
    {"cbDesktop", "S&tart image painting on Desktop", ""},
    {"GroupBox3", "Image Duration", ""},
    {"gbOrder", "Item Order", ""},
    {"GroupBox2", "Startup", ""},
    {"tsPosition", "Position", ""},
    {"gbPosition", "Item Position", ""},
    {"rbPosCenter", "&Center", ""},
    {"rbPosRandom", "R&andom position", ""},
    {"gbSize", "Item Size", ""},
    {"Label37", "* Maintains aspect ratio", ""},
    {"rbSizeNone", "&Do not change size", ""},
    {"rbSizeStretch", "&Stretch to fit screen", ""},
    {"tsEffects", "Effects", ""},
    {"GroupBox9", "Selection", ""},
    {"btnSelectAll", "Select All", ""},
    {"btnSelectNone", "Select None", ""},
    {"GroupBox6", "Speed", ""},
    {"Label16", "Smooth", ""},
    {"Label26", "Fast", ""},
    {"tsSound", "Sound", ""},
    {"cbMute", "&Mute sounds", ""},
    {"gbPlaylist", "Music Playlist", ""},
    {"btnPlaylistEditor", "Edit My Playlist...", ""},
    {"cbLoop", "&Repeat playlist", ""},
    {"cbPlayOneRandom", "S&elect and play just one random playlist item", ""},
    {"cbShuffle", "&Shuffle playlist item order", ""},
    {"rbPlayBuiltIn", "&Use built-in playlist", ""},
    {"rbPlayMyOwn", "Us&e my own playlist", ""},
    {"tsBehavior", "Behavior", ""},
    {"GroupBox12", "Exit Conditions", ""},
    {"cbExitEscape", "&ESC Button", ""},
    {"cbExitKeyboard", "&Keyboard Button", ""},
    {"cbExitMouseButton", "Mouse &Button Click", ""},
    {"cbExitMouseMove", "&Mouse Move", ""},
    {"cbDisableDualMonitor", "&Disable Dual Monitor Support", ""},
};

std::vector<std::pair<std::string, std::string>> RenameFormControls(const CaptionTable& captions) {
    std::vector<std::pair<std::string, std::string>> renamed;
    renamed.reserve(kPanelCaptions.size());
    // The suffix stays out of the lookup: btnAbout asks for "About" and gets "..." added to
    // whatever comes back.
    for (const PanelCaption& row : kPanelCaptions)
        renamed.emplace_back(std::string(row.control),
                             captions.Translate(row.key) + std::string(row.suffix));
    return renamed;
}

std::string panelCaption(const CaptionTable& captions, std::string_view control) {
    // A linear search that compares control names exactly, including case.
    for (const PanelCaption& row : kPanelCaptions)
        if (row.control == control) return captions.Translate(row.key) + std::string(row.suffix);
    return {};
}

}  // namespace glimmora
