#include "ui/panel_windows.h"

#include "platform/qt_media_player.h"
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
    // The Sound Preview plays through a player of its own, made before the
    // editor so that it outlives it.
    QtMediaPlayer player;
    PlaylistEditorWindow editor(store, saverName, captions, parent);
    editor.setPreviewPlayer({[&player](const std::string& path) -> std::string {
                                 player.close(false);
                                 player.setFileName(path);
                                 if (!player.open()) return "The file cannot be played.";
                                 player.play(false);
                                 return {};
                             },
                             [&player] { player.close(false); }});
    editor.exec();
    player.close(false);
}

}  // namespace glimmora
