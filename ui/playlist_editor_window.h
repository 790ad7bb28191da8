#pragma once
// The playlist editor "My Playlist": the user's own list of audio files, with
// Add, Remove, Remove All, Up, Down, a Play / Stop preview and Close. Every
// showing loads the list from the store, and every closing (Close, Enter, Esc,
// the close box) writes it back; the list and its button rules are
// CustomPlaylistEditor's. Controls carry their design names as object names
// (lbMelodies, btnMelodyAdd, btnMelodyDelete, btnMelodyDelAll, btnMelodyUp,
// btnMelodyDown, lblSoundPreview, btnPlay, btnStop, btnClose).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "package/caption_table.h"
#include "settings/custom_playlist_editor.h"
#include "settings/settings_store.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace glimmora {

// The preview's media player. Without one, Play and Stop keep their rules
// (and the missing-file message) but play nothing.
struct PreviewPlayer {
    // Closes what plays, opens the file and plays it; returns the player's
    // error text when it cannot, empty when it plays.
    std::function<std::string(const std::string& path)> play;
    // Closes the player.
    std::function<void()> stop;
};

class PlaylistEditorWindow : public QDialog {
    Q_OBJECT
  public:
    PlaylistEditorWindow(SettingsStore& store, const std::string& saverName,
                         const CaptionTable& captions, QWidget* parent = nullptr);

    void setPreviewPlayer(PreviewPlayer player) { player_ = std::move(player); }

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

    SettingsStore& store_;
    std::string saverName_;
    const CaptionTable captions_;
    CustomPlaylistEditor playlist_;
    PreviewPlayer player_;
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
