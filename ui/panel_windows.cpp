#include "ui/panel_windows.h"

#include "ui/about_window.h"
#include "ui/playlist_editor_window.h"

namespace glimmora {

void showAboutWindow(const PackageTexts& texts, const CaptionTable& captions, LinkOpener& opener,
                     QWidget* parent) {
    AboutWindow about(texts, captions, opener, parent);
    about.exec();
}

void showPlaylistEditor(SettingsStore& store, const std::string& saverName,
                        const CaptionTable& captions, QWidget* parent) {
    PlaylistEditorWindow editor(store, saverName, captions, parent);
    editor.exec();
}

}  // namespace glimmora
