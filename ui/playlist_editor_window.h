#pragma once
// The playlist editor "My Playlist": the user's own list of audio files, with
// Add, Remove, Remove All, Up, Down, a Play / Stop preview and Close. Every
// showing loads the list from the store, and every closing (Close, Esc, the
// close box, Enter outside the buttons) writes it back; Enter on a focused
// button presses that button. The list and its button rules are
// CustomPlaylistEditor's. The configuration dialog keeps one editor for its
// whole life and only hides it, so a preview plays on after the editor closes.
// Controls carry their design names as object names (lbMelodies,
// btnMelodyAdd, btnMelodyDelete, btnMelodyDelAll, btnMelodyUp, btnMelodyDown,
// lblSoundPreview, btnPlay, btnStop, btnClose).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "package/caption_table.h"
#include "run/sound_preview.h"
#include "settings/custom_playlist_editor.h"
#include "settings/settings_store.h"
#include "sound/media_player.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace glimmora {

class PlaylistEditorWindow : public QDialog {
    Q_OBJECT
  public:
    PlaylistEditorWindow(SettingsStore& store, const std::string& saverName,
                         const CaptionTable& captions, QWidget* parent = nullptr);

    // Makes the Sound Preview's media player, once, at the first Play. The
    // window starts with the desktop's sound output (GstMediaPlayer).
    using PreviewPlayerMaker = std::function<std::unique_ptr<MediaPlayer>()>;
    void setPreviewPlayerMaker(PreviewPlayerMaker maker) { makePreviewPlayer_ = std::move(maker); }

    // The Add button's file dialog: the chosen files as full paths, none when
    // cancelled. The window starts with the desktop's file dialog.
    using FileChooser = std::function<QStringList(QWidget* parent, const QString& startFolder)>;
    void setFileChooser(FileChooser chooser) { chooseFiles_ = std::move(chooser); }

    const CustomPlaylistEditor& playlist() const { return playlist_; }

    // Every way of closing ends here: the list is written to the store.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void btnMelodyAddClick();
    void btnMelodyDeleteClick();
    void btnMelodyDelAllClick();
    void btnMelodyUpClick();
    void btnMelodyDownClick();
    void btnPlayClick();
    void btnStopClick();
    void selectionChanged();

    // Shows the list, the selection and the buttons' states.
    void showPlaylist();
    // An error box over the editor that does not block the caller.
    void showError(QWidget* owner, const QString& text);
    // The Sound Preview, made with its player at the first use.
    SoundPreview& soundPreview();
    // Tells that a previewed file could not be played: over the editor, or
    // over the window below it once the editor is closed.
    void previewFailed(const std::string& path);

    SettingsStore& store_;
    std::string saverName_;
    const CaptionTable captions_;
    CustomPlaylistEditor playlist_;
    PreviewPlayerMaker makePreviewPlayer_;
    std::unique_ptr<MediaPlayer> previewPlayer_;
    std::unique_ptr<SoundPreview> soundPreview_;  // ends before the player it uses
    FileChooser chooseFiles_;
    QString startFolder_;
    // Set when the last save failed: the next showing keeps the edited list
    // instead of reading the store, so the user's edits are not lost.
    bool unsaved_ = false;

    QListWidget* lbMelodies_;
    QPushButton* btnMelodyDelete_;
    QPushButton* btnMelodyDelAll_;
    QPushButton* btnMelodyUp_;
    QPushButton* btnMelodyDown_;
    QPushButton* btnPlay_;
    QPushButton* btnStop_;
};

}  // namespace glimmora
