#pragma once
// The windows the configuration panel opens: the About window and the playlist
// editor. Both are modal and return when closed.

#include <string>

#include "exit/link_opener.h"
#include "package/caption_table.h"
#include "package/format.h"
#include "settings/settings_store.h"

class QWidget;

namespace glimmora {

void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, LinkOpener& opener,
                     QWidget* parent);
// The editor loads the custom playlist when it opens and saves it when it closes.
void showPlaylistEditor(SettingsStore& store, const std::string& saverName,
                        const CaptionTable& captions, QWidget* parent);

}  // namespace glimmora
