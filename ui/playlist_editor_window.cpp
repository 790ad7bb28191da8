/*
 * Builds the "My Playlist" dialog and keeps its list widget in step with playlist_, the model that
 * holds the entries and the selected index. Data runs one way on an edit: a button handler changes
 * playlist_, then showPlaylist rebuilds the rows and button states from it. The user's selection
 * runs the other way, through selectionChanged. The store is touched only when the window is shown
 * and when it closes, in showEvent and done, with unsaved_ carrying a failed save over to the next
 * showing. Sound goes through a player that is not made until the first playable choice.
 */
#include "ui/playlist_editor_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/gst_media_player.h"
#include "settings/custom_playlist.h"
#include "ui/centre_on_screen.h"
#include "ui/package_text.h"

namespace glimmora {

namespace {

// The designed measures at 1x, kept as the least the window gives them.
constexpr int kWindowWidth = 486;
constexpr int kWindowHeight = 320;
constexpr int kListWidth = 353;
constexpr int kButtonWidth = 89;
constexpr int kButtonGap = 7;

// The Add dialog's file types: the name shown, then the patterns. "*wma"
// has no dot, so any name ending in "wma" counts.
struct FileType {
    const char* name;
    // Separated by spaces, as Qt's filter syntax expects; the semicolons inside name are only for
    // reading.
    const char* patterns;
};
constexpr FileType kAudioFileTypes[] = {
    {"Audio Files (*.mid;*.mp3;*wma;*.wav)", "*.wav *.mid *.mp3 *wma"},
    {"MIDI Files (*.mid)", "*.mid"},
    {"MP3 Files (*.mp3)", "*.mp3"},
    {"Wave Files (*.wav)", "*.wav"},
    {"Windows Media Audio (*wma)", "*wma"},
};

// Default for chooseFiles_; the result is empty when the user cancels.
QStringList chooseAudioFiles(QWidget* parent, const QString& startFolder) {
    // Qt reads a filter's patterns from its last parentheses and, told to hide
    // them, shows the name before them.
    QStringList filters;
    // For the MIDI entry this gives "MIDI Files (*.mid) (*.mid)": the last parentheses are the
    // working patterns and are hidden, so the user sees "MIDI Files (*.mid)".
    for (const FileType& type : kAudioFileTypes)
        filters << QStringLiteral("%1 (%2)").arg(QLatin1String(type.name),
                                                 QLatin1String(type.patterns));
    return QFileDialog::getOpenFileNames(parent, QString(), startFolder,
                                         filters.join(QStringLiteral(";;")), nullptr,
                                         QFileDialog::HideNameFilterDetails);
}

// Paths are kept in the store as the file system's bytes.
std::string storedPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
// The inverse of storedPath, for display only: handlers work on the stored bytes and never read a
// path back from the list's text.
QString shownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The button shows only an icon, so its caption has to reach the user as the tooltip and screen
// readers as the accessible name. The parent owns the button and also supplies the style the icon
// is drawn in.
QPushButton* pictureButton(QStyle::StandardPixmap glyph, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

// store is held by reference and must outlive the window, while saverName and captions are copied.
// The default player maker is only stored here, so a replacement counts only if it is set before
// the first player is made.
PlaylistEditorWindow::PlaylistEditorWindow(SettingsStore& store, const std::string& saverName,
                                           const CaptionTable& captions, QWidget* parent)
    : QDialog(parent),
      store_(store),
      saverName_(saverName),
      captions_(captions),
      makePreviewPlayer_([] { return std::make_unique<GstMediaPlayer>(MediaRole::Music); }),
      chooseFiles_(chooseAudioFiles) {
    setWindowTitle(translatedCaption(captions, "My Playlist"));

    lbMelodies_ = new QListWidget(this);
    lbMelodies_->setObjectName(QStringLiteral("lbMelodies"));
    lbMelodies_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbMelodies_->setMinimumWidth(kListWidth);
    connect(lbMelodies_, &QListWidget::itemSelectionChanged, this,
            &PlaylistEditorWindow::selectionChanged);

    auto* btnMelodyAdd = new QPushButton(translatedCaption(captions, "Add"), this);
    btnMelodyDelete_ = new QPushButton(translatedCaption(captions, "Remove"), this);
    btnMelodyDelAll_ = new QPushButton(translatedCaption(captions, "Remove All"), this);
    btnMelodyUp_ = pictureButton(QStyle::SP_ArrowUp, translatedCaption(captions, "Up"), this);
    btnMelodyDown_ = pictureButton(QStyle::SP_ArrowDown, translatedCaption(captions, "Down"), this);
    auto* lblSoundPreview = new QLabel(translatedCaption(captions, "Sound Preview"), this);
    btnPlay_ = pictureButton(QStyle::SP_MediaPlay, translatedCaption(captions, "Play"), this);
    btnStop_ = pictureButton(QStyle::SP_MediaStop, translatedCaption(captions, "Stop"), this);
    auto* btnClose = new QPushButton(translatedCaption(captions, "Close"), this);
    btnClose->setDefault(true);

    const std::pair<QWidget*, const char*> names[] = {{btnMelodyAdd, "btnMelodyAdd"},
                                                      {btnMelodyDelete_, "btnMelodyDelete"},
                                                      {btnMelodyDelAll_, "btnMelodyDelAll"},
                                                      {btnMelodyUp_, "btnMelodyUp"},
                                                      {btnMelodyDown_, "btnMelodyDown"},
                                                      {lblSoundPreview, "lblSoundPreview"},
                                                      {btnPlay_, "btnPlay"},
                                                      {btnStop_, "btnStop"},
                                                      {btnClose, "btnClose"}};
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));
    // Every button is the dialog's auto-default (a button in a dialog is by
    // default): a focused button takes Enter itself, and Enter anywhere else
    // presses Close.
    for (QPushButton* button : {btnMelodyAdd, btnMelodyDelete_, btnMelodyDelAll_, btnClose})
        button->setMinimumWidth(kButtonWidth);

    connect(btnMelodyAdd, &QPushButton::clicked, this, &PlaylistEditorWindow::btnMelodyAddClick);
    connect(btnMelodyDelete_, &QPushButton::clicked, this,
            &PlaylistEditorWindow::btnMelodyDeleteClick);
    connect(btnMelodyDelAll_, &QPushButton::clicked, this,
            &PlaylistEditorWindow::btnMelodyDelAllClick);
    connect(btnMelodyUp_, &QPushButton::clicked, this, &PlaylistEditorWindow::btnMelodyUpClick);
    connect(btnMelodyDown_, &QPushButton::clicked, this, &PlaylistEditorWindow::btnMelodyDownClick);
    connect(btnPlay_, &QPushButton::clicked, this, &PlaylistEditorWindow::btnPlayClick);
    connect(btnStop_, &QPushButton::clicked, this, &PlaylistEditorWindow::btnStopClick);
    // accept() ends in done(), so Close saves by the same path as Esc and the close box.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The row has no parent when it is returned; addLayout below hands it to the button column.
    auto pair = [](QPushButton* left, QPushButton* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(kButtonGap);
        row->addWidget(left);
        row->addWidget(right);
        return row;
    };
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnMelodyAdd);
    buttons->addWidget(btnMelodyDelete_);
    buttons->addWidget(btnMelodyDelAll_);
    buttons->addLayout(pair(btnMelodyUp_, btnMelodyDown_));
    buttons->addSpacing(40);
    buttons->addWidget(lblSoundPreview, 0, Qt::AlignHCenter);
    buttons->addLayout(pair(btnPlay_, btnStop_));
    // The stretch takes up spare height, which keeps Close at the bottom edge when the window
    // grows.
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 13, 15);
    layout->setSpacing(15);
    layout->addWidget(lbMelodies_, 1);
    layout->addLayout(buttons);
    // Long translated captions can make the layout wider than the design: a hint of 510 x 300
    // gives a window of 510 x 320.
    resize(sizeHint().expandedTo(QSize(kWindowWidth, kWindowHeight)));

    // playlist_ is still empty here; this puts the buttons in their matching state before the
    // first showing loads the store.
    showPlaylist();
}

void PlaylistEditorWindow::showEvent(QShowEvent* event) {
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Reloading then would throw away edits made since the dialog was opened.
    if (!event->spontaneous()) {
        // LoadCustomPlayList: every opening shows what the store holds, unless
        // the last closing could not write the edited list.
        if (!unsaved_) playlist_.load(LoadCustomPlayList(store_, saverName_));
        showPlaylist();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) centreOnScreen(*this);
}

void PlaylistEditorWindow::done(int result) {
    // SaveCustomPlayList, however the editor was closed; a window that was
    // never shown has loaded nothing and writes nothing. A preview that plays
    // goes on playing.
    if (!isVisible()) return QDialog::done(result);
    // Set anew at every close, so a later successful save clears the flag and the next showing
    // reads the store again.
    unsaved_ = !SaveCustomPlayList(store_, saverName_, playlist_.entries());
    QDialog::done(result);
    // The editor is already hidden at this point, so the message belongs to the parent window.
    if (unsaved_)
        showError(parentWidget(),
                  translatedCaption(captions_, "Your playlist could not be saved."));
}

void PlaylistEditorWindow::btnMelodyAddClick() {
    const QStringList chosen = chooseFiles_(this, startFolder_);
    std::vector<std::string> paths;
    for (const QString& file : chosen)
        paths.push_back(storedPath(QFileInfo(file).absoluteFilePath()));
    // Remembered for the next Add: choosing /music/a.mp3 makes it start in /music. Cancelling
    // leaves the folder as it was.
    if (!chosen.isEmpty()) startFolder_ = QFileInfo(chosen.front()).absolutePath();
    playlist_.add(paths);
    showPlaylist();
}

void PlaylistEditorWindow::btnMelodyDeleteClick() {
    playlist_.removeSelected();
    showPlaylist();
}

void PlaylistEditorWindow::btnMelodyDelAllClick() {
    playlist_.removeAll();
    showPlaylist();
}

void PlaylistEditorWindow::btnMelodyUpClick() {
    playlist_.moveUp();
    showPlaylist();
}

void PlaylistEditorWindow::btnMelodyDownClick() {
    playlist_.moveDown();
    showPlaylist();
}

// The choice is made from the model's selection; without one, Play does nothing and shows no
// message.
void PlaylistEditorWindow::btnPlayClick() {
    const PreviewChoice choice = playlist_.choosePreview();
    switch (choice.kind) {
        case PreviewChoice::Kind::NothingSelected:
            return;
        case PreviewChoice::Kind::MissingFile:
            showError(this, translatedCaption(captions_, "Specified file does not exist."));
            return;
        case PreviewChoice::Kind::Play:
            soundPreview().play(choice.path);
            return;
    }
}

void PlaylistEditorWindow::btnStopClick() {
    // Stop before any Play has nothing to stop and must not create a player just for that.
    if (soundPreview_) soundPreview_->stop();
}

SoundPreview& PlaylistEditorWindow::soundPreview() {
    if (!soundPreview_) {
        // The player comes first because SoundPreview is built on a reference to it. The failure
        // handler is attached before the caller can start playing, so a failure of the very first
        // file is reported too.
        previewPlayer_ = makePreviewPlayer_();
        soundPreview_ = std::make_unique<SoundPreview>(*previewPlayer_);
        soundPreview_->setFailureHandler([this](const std::string& path) { previewFailed(path); });
    }
    return *soundPreview_;
}

void PlaylistEditorWindow::previewFailed(const std::string& path) {
    showError(isVisible() ? this : parentWidget(),
              translatedCaption(captions_, "The file cannot be played.") + QLatin1Char('\n') +
                  shownPath(path));
}

void PlaylistEditorWindow::selectionChanged() {
    const QList<QListWidgetItem*> selected = lbMelodies_->selectedItems();
    // Rows are added in the order of the entries, so the row number is the model's index; this
    // also tells apart two entries with the same path. -1 stands for no selection.
    playlist_.select(selected.isEmpty() ? -1 : lbMelodies_->row(selected.front()));
}

void PlaylistEditorWindow::showPlaylist() {
    {
        // Clearing the list would otherwise emit itemSelectionChanged, and selectionChanged would
        // set the model's selection to -1 before it is restored below. The braces end the blocking
        // once the rows are in place.
        const QSignalBlocker quiet(lbMelodies_);
        lbMelodies_->clear();
        for (const std::string& entry : playlist_.entries()) lbMelodies_->addItem(shownPath(entry));
        if (playlist_.selected() >= 0) lbMelodies_->setCurrentRow(playlist_.selected());
    }
    // One flag governs all six buttons; Add and Close are left out and stay usable with an empty
    // list.
    const bool enabled = playlist_.editingEnabled();
    for (QPushButton* button :
         {btnMelodyDelete_, btnMelodyDelAll_, btnMelodyUp_, btnMelodyDown_, btnPlay_, btnStop_})
        button->setEnabled(enabled);
}

void PlaylistEditorWindow::showError(QWidget* owner, const QString& text) {
    const QString title = saverName_.empty() ? QGuiApplication::applicationDisplayName()
                                             : fromPackageText(saverName_);
    // The box lives on the heap because open() returns at once, while the message is still on
    // screen; WA_DeleteOnClose frees it when the user dismisses it.
    auto* box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("playlistMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace glimmora
