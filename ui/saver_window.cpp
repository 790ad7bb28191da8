#include "ui/saver_window.h"

#include <unistd.h>

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <cstdio>

#include "package/extract.h"
#include "package/temp_folder.h"
#include "platform/qt_input_event.h"
#include "platform/qt_picture_decoder.h"
#include "ui/exit_banner_window.h"
#include "ui/presentation_strip.h"

namespace glimmora {

namespace {

ShutdownFacts shutdownFacts(const SaverData& data) {
    ShutdownFacts facts;
    facts.ExitLink = data.package.texts.ExitLink();
    facts.ExitBannerStoredSize = data.package.header.ExitBannerStoredSize;
    for (const MelodyRecord& melody : data.package.melodies) facts.melodyExts.push_back(melody.Ext);
    facts.customPlaylistInUse = data.settings.UseCustomPlaylist;
    return facts;
}

ExitSettings exitSettings(const EffectiveSettings& s) {
    return {s.ExitMouseMove, s.ExitMouseButton, s.ExitKeyboard, s.ExitESC};
}

}  // namespace

SaverWindow::SaverWindow(SaverData& data, bool presentation, std::string programPath)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      data_(data),
      programPath_(std::move(programPath)),
      random_(clockSeed()),
      cursor_(static_cast<CursorVisibility&>(*this), false) {
    runFlags_.show = true;
    runFlags_.presentation = presentation;
    const QString title = QString::fromLatin1(data.package.texts.SaverName().c_str());
    setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);
    // Black behind the show; the rule names the window alone, so that the
    // control strip and its buttons keep their own colours.
    setObjectName(QStringLiteral("TSSWindow"));
    setStyleSheet(QStringLiteral("#TSSWindow { background: black }"));

    registerEngineDecoders(decoders_);
    registerQtPictureDecoders(decoders_);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen);
    screen_ = new ScreenWidget(this);
    screen_->setGeometry(0, 0, screen.width(), screen.height());
    screen_->display().setSize(screen.width(), screen.height());
    screen_->display().fill(kOpaqueBlack);
    surface_ = std::make_unique<QtSurface>(*screen_);
    // A second monitor shows every other picture, unless the user turned it off.
    const QList<QScreen*> screens = QGuiApplication::screens();
    runFlags_.dualMonitor = screens.size() > 1 && !data_.settings.DisableTwoMonitors;
    if (runFlags_.dualMonitor) {
        const QRect second = screens[1]->geometry();
        secondWindow_ =
            std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // Bound to the screen first: where the monitors are separate X screens
        // rather than parts of one desktop, the geometry alone would put the
        // window on the primary.
        secondWindow_->setScreen(screens[1]);
        secondWindow_->setGeometry(second);
        auto* secondScreen = new ScreenWidget(secondWindow_.get());
        secondScreen->setGeometry(0, 0, second.width(), second.height());
        secondScreen->display().setSize(second.width(), second.height());
        secondScreen->display().fill(kOpaqueBlack);
        secondSurface_ = std::make_unique<QtSurface>(*secondScreen);
    }
    slideTimer_ = std::make_unique<QtSlideTimer>([this] { show_->driver().TimerTimer(); });
    show_ =
        std::make_unique<Show>(data_, runFlags_,
                               ShowServices{*surface_, ui_, clock_, random_, pool_, *slideTimer_,
                                            decoders_, text_, &desktop_, secondSurface_.get()},
                               screen.width(), screen.height());
    show_->setObserver(this);
    exitFilter_ = std::make_unique<ExitFilter>(exitSettings(data_.settings), runFlags_,
                                               data_.package.header.WallpaperKeyAllowed != 0,
                                               static_cast<ExitFilterActions&>(*this));
    shutdown_ = std::make_unique<ShutdownSequencer>(
        shutdownFacts(data_), show_->driver(), show_->runner().state(), runFlags_, verifier_,
        static_cast<MediaStopHooks&>(*this), static_cast<ShutdownHost&>(*this));

    if (presentation) {
        const Rect strip = controlStripRect(screen.width(), screen.height());
        strip_ = new PresentationStrip(this);
        strip_->move(strip.left, strip.top);
        strip_->hide();
        hideTimer_ =
            std::make_unique<QtSlideTimer>([this] { controls_->PresPanelHideTimerTimer(); });
        controls_ = std::make_unique<PresentationControls>(
            show_->driver(), show_->runner().state(), runFlags_, *hideTimer_, clock_,
            static_cast<PresentationView&>(*this), strip.translated(screen.left(), screen.top()));
        strip_->setActionHandler([this](PresentationAction action) {
            switch (action) {
                case PresentationAction::Play:
                    controls_->ActPlayExecute();
                    break;
                case PresentationAction::Pause:
                    controls_->ActPauseExecute();
                    break;
                case PresentationAction::Back:
                    controls_->ActBackExecute();
                    break;
                case PresentationAction::Next:
                    controls_->ActNextExecute();
                    break;
                case PresentationAction::Close:
                    controls_->ActCloseExecute();
                    break;
            }
        });
        exitFilter_->setStripRect(strip.translated(screen.left(), screen.top()));
    }
}

SaverWindow::~SaverWindow() {
    removeExitFilter();
    // The show waits for a running transition before the screen goes away.
    show_.reset();
    cursor_.set(true);
}

bool SaverWindow::prepare(std::string* error) {
    return show_->prepare(error);
}

void SaverWindow::start() {
    // A full-screen run starts with the cursor hidden.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    if (controls_) controls_->start();
    if (secondWindow_) secondWindow_->show();
    showFullScreen();
    raise();
    activateWindow();
    qApp->installEventFilter(this);
    filterInstalled_ = true;
    show_->start();
}

void SaverWindow::removeExitFilter() {
    if (!filterInstalled_) return;
    qApp->removeEventFilter(this);
    filterInstalled_ = false;
}

void SaverWindow::showEvent(QShowEvent* event) {
    const QPoint p = QCursor::pos();
    exitFilter_->takeReferencePoint({p.x(), p.y()});
    QWidget::showEvent(event);
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the window object first and the widgets after it: looking at
    // window objects only sees every event once.
    if (watched->isWindowType()) {
        if (event->type() == QEvent::FocusOut && activatedOnce_ && watched == windowHandle()) {
            // Losing the activation (another window came up) counts as a button press.
            exitFilter_->filter({InputEventKind::Activate, 0}, cursorPosition());
        } else if (event->type() == QEvent::FocusIn && watched == windowHandle()) {
            activatedOnce_ = true;
        } else if (const std::optional<InputEvent> input = toInputEvent(*event)) {
            exitFilter_->filter(*input, cursorPosition());
        }
    }
    return false;  // every event goes on to its normal handling
}

void SaverWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isMinimized() && controls_)
        controls_->ApplicationEventsMinimize();
    QWidget::changeEvent(event);
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    removeExitFilter();
    shutdown_->FormClose();
    // Closed while a transition played: its end shows the exit banner, so the
    // program waits for that end before the window (and the loop) goes away.
    if (shutdown_->exitBannerPending()) {
        show_->runner().WaitUntilIdle();
        shutdown_->DisplayExitBanner();
    }
    event->accept();
}

void SaverWindow::FinishScreenSaver(bool exit) {
    shutdown_->FinishScreenSaver(exit);
}
void SaverWindow::DisplayExitBanner() {
    shutdown_->DisplayExitBanner();
}

void SaverWindow::SetCurrentImageAsWallpaper() {
    // The wallpaper comes with its own work; until then F2 only keeps the run going.
    std::fprintf(stderr, "wallpaper: item %d\n", show_->CurrentPictureIndex());
}

void SaverWindow::ShowControlStrip() {
    if (controls_) controls_->ShowStrip();
}

void SaverWindow::ActNextExecute() {
    if (controls_) controls_->ActNextExecute();
}

void SaverWindow::ShowCursor() {
    cursor_.set(true);
}

void SaverWindow::CloseMainWindow() {
    close();
}

void SaverWindow::HideMainWindow() {
    removeExitFilter();
    if (secondWindow_) secondWindow_->hide();
    hide();
}

void SaverWindow::DeleteTempFile(const std::string& name) {
    unlink(tempFilePath(name).c_str());
}

void SaverWindow::ReleaseScreenSaverComponent() {
    cursor_.set(true);
}

void SaverWindow::OpenAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLatin1(address.c_str())));
}

void SaverWindow::ShowExitBanner() {
    const std::string path =
        tempFilePath(kExitBannerFilePrefix, data_.package.header.ExitBannerExt);
    if (!Extract(exitBannerRequest(data_.package, path))) return;
    DecodedPicture picture;
    try {
        decoders_.decodeFile(path, {}, picture);
    } catch (const std::exception&) {
        return;  // a banner that cannot be decoded shows no window
    }
    const Bitmap32& b = picture.bitmap;
    const QImage image(reinterpret_cast<const uchar*>(b.bits()), b.width(), b.height(),
                       b.width() * 4, QImage::Format_ARGB32);
    ExitBannerWindow banner(image.copy(), data_.package.texts.ExitBannerLink());
    banner.exec();
}

void SaverWindow::setStripVisible(bool visible) {
    if (!strip_) return;
    strip_->setVisible(visible);
    if (visible) strip_->raise();
}

void SaverWindow::setActionEnabled(PresentationAction action, bool enabled) {
    if (strip_) strip_->setActionEnabled(action, enabled);
}

ScreenPoint SaverWindow::cursorPosition() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void SaverWindow::startSelfAgain() {
    QProcess::startDetached(QString::fromStdString(programPath_), {});
}

void SaverWindow::setSystemCursorVisible(bool visible) {
    if (visible)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
}

}  // namespace glimmora
