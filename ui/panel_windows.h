#pragma once
// The windows and addresses the configuration panel opens: the About window,
// the playlist editor, the package's website, the credit link and the web
// banner's address. One file, so that the panel does not depend on how each
// of them is shown.

#include <string>

#include "package/caption_table.h"
#include "package/format.h"
#include "settings/settings_store.h"

class QWidget;

namespace glimmora {

// Modal; returns when the window is closed.
void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, QWidget* parent);
void showPlaylistEditor(SettingsStore& store, const std::string& saverName,
                        const CaptionTable& captions, QWidget* parent);

// Returns the address opened, which the About window's link shows from then on.
std::string openWebsite(const std::string& websiteLink);
void openCreditLink();
void openBannerLink(const std::string& configBannerLink);

}  // namespace glimmora
