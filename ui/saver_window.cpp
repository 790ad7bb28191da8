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
#include "platform/qt_bitmap.h"
#include "platform/qt_input_event.h"
#include "platform/qt_picture_decoder.h"
#include "ui/exit_banner_window.h"
#include "ui/presentation_strip.h"

namespace glimmora {

SaverWindow::SaverWindow(SaverData& data, bool presentation, std::string programPath)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      data_(data),
      programPath_(std::move(programPath)),
      random_(clockSeed()) {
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
    slideTimer_ = std::make_unique<QtTimer>([this] { show_->driver().TimerTimer(); });
    gifTimer_ = std::make_unique<QtTimer>([this] { show_->gifAnimator()->GifTimerTimer(); });
    musicPlayer_ = std::make_unique<QtMediaPlayer>();
    enterSoundPlayer_ = std::make_unique<QtMediaPlayer>();
    videoPlayer_ = std::make_unique<QtMediaPlayer>(this);
    media_ = std::make_unique<ShowMedia>(*musicPlayer_, *enterSoundPlayer_, *videoPlayer_);
    show_ = std::make_unique<Show>(
        data_, runFlags_,
        ShowServices{*surface_, ui_, clock_, random_, pool_, *slideTimer_, decoders_, text_,
                     &desktop_, secondSurface_.get(), media_.get(), gifTimer_.get()},
        screen.width(), screen.height());
    if (presentation) {
        const Rect strip = controlStripRect(screen.width(), screen.height());
        strip_ = new PresentationStrip(this);
        strip_->move(strip.left, strip.top);
        strip_->hide();
        hideTimer_ =
            std::make_unique<QtTimer>([this] { session_->controls()->PresPanelHideTimerTimer(); });
    }
    session_ = std::make_unique<SaverSession>(
        sessionConfigFor(data_),
        SessionShow{show_->driver(), show_->runner().state(), runFlags_, clock_},
        static_cast<WindowHost&>(*this), verifier_, hideTimer_.get(),
        rectOfSize(screen.left(), screen.top(), screen.width(), screen.height()));
    show_->setObserver(&session_->showObserver());
    if (PresentationControls* controls = session_->controls()) {
        strip_->setActionHandler([controls](PresentationAction action) {
            switch (action) {
                case PresentationAction::Play:
                    controls->ActPlayExecute();
                    break;
                case PresentationAction::Pause:
                    controls->ActPauseExecute();
                    break;
                case PresentationAction::Back:
                    controls->ActBackExecute();
                    break;
                case PresentationAction::Next:
                    controls->ActNextExecute();
                    break;
                case PresentationAction::Close:
                    controls->ActCloseExecute();
                    break;
            }
        });
    }
}

SaverWindow::~SaverWindow() {
    removeExitFilter();
    // A run closed without the end-of-run request (the presentation's Close)
    // still leaves no media file behind.
    show_->stopMedia();
    // The show waits for a running transition before the screen goes away.
    show_.reset();
    session_->cursor().set(true);
}

bool SaverWindow::prepare(std::string* error) {
    return show_->prepare(error);
}

void SaverWindow::start() {
    // A full-screen run starts with the cursor hidden.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    session_->start();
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
    session_->exitFilter().takeReferencePoint({p.x(), p.y()});
    QWidget::showEvent(event);
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the window object first and the widgets after it: looking at
    // window objects only sees every event once.
    if (watched->isWindowType()) {
        if (event->type() == QEvent::FocusOut && activatedOnce_ && watched == windowHandle()) {
            // Losing the activation (another window came up) counts as a button press.
            session_->exitFilter().filter({InputEventKind::Activate, 0}, cursorPosition());
        } else if (event->type() == QEvent::FocusIn && watched == windowHandle()) {
            activatedOnce_ = true;
        } else if (const std::optional<InputEvent> input = toInputEvent(*event)) {
            session_->exitFilter().filter(*input, cursorPosition());
        }
    }
    return false;  // every event goes on to its normal handling
}

void SaverWindow::changeEvent(QEvent* event) {
    PresentationControls* controls = session_ ? session_->controls() : nullptr;
    if (event->type() == QEvent::WindowStateChange && isMinimized() && controls)
        controls->ApplicationEventsMinimize();
    QWidget::changeEvent(event);
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    removeExitFilter();
    ShutdownSequencer& shutdown = session_->shutdown();
    shutdown.FormClose();
    // Closed while a transition played: its end shows the exit banner, so the
    // program waits for that end before the window (and the loop) goes away.
    if (shutdown.exitBannerPending()) {
        show_->runner().WaitUntilIdle();
        shutdown.DisplayExitBanner();
    }
    event->accept();
}

void SaverWindow::hideWindow() {
    removeExitFilter();
    if (secondWindow_) secondWindow_->hide();
    hide();
}

void SaverWindow::setCurrentPictureAsWallpaper() {
    std::fprintf(stderr, "wallpaper: item %d\n", show_->currentPictureIndex());
}

void SaverWindow::stopMedia(bool) {
    // The show knows whether its melodies are the user's own files.
    show_->stopMedia();
}

void SaverWindow::deleteTempFile(const std::string& name) {
    unlink(tempFilePath(name).c_str());
}

void SaverWindow::openAddress(const std::string& address) {
    QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLatin1(address.c_str())));
}

void SaverWindow::showExitBanner() {
    const std::string path =
        tempFilePath(kExitBannerFilePrefix, data_.package.header.ExitBannerExt);
    if (!Extract(exitBannerRequest(data_.package, path))) return;
    DecodedPicture picture;
    try {
        decoders_.decodeFile(path, {}, picture);
    } catch (const std::exception&) {
        return;  // a banner that cannot be decoded shows no window
    }
    ExitBannerWindow banner(toQImage(picture.bitmap), data_.package.texts.ExitBannerLink());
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
