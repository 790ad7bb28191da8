#include "ui/saver_window.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "desktop/command_runner.h"
#include "desktop/wallpaper.h"
#include "package/extract.h"
#include "package/temp_folder.h"
#include "platform/qt_bitmap.h"
#include "platform/qt_input_event.h"
#include "platform/qt_link_opener.h"
#include "platform/qt_picture_decoder.h"
#include "platform/session_wallpaper.h"
#include "platform/x_window.h"
#include "run/broker.h"
#include "ui/exit_banner_window.h"
#include "ui/floating_window.h"
#include "ui/output_window.h"
#include "ui/pointer_resting_point.h"
#include "ui/presentation_strip.h"

namespace glimmora {

namespace {

// Where the show plays: the primary screen, or the whole of XScreenSaver's window.
QRect showArea(std::optional<uint64_t> hackWindow) {
    if (hackWindow && *hackWindow != 0)
        if (const std::optional<QSize> size = xWindowSize(*hackWindow))
            return QRect(QPoint(0, 0), *size);
    return QGuiApplication::primaryScreen()->geometry();
}

}  // namespace

SaverWindow::SaverWindow(SaverData& data, bool presentation, std::string programPath,
                         std::optional<uint64_t> hackWindow)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      data_(data),
      programPath_(std::move(programPath)),
      random_(clockSeed()),
      hackWindow_(hackWindow) {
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

    // The show composes at the screen's device pixels: its logical size times
    // its device pixel ratio (XScreenSaver's window is measured in them).
    QScreen* primary = QGuiApplication::primaryScreen();
    const double scale = primary->devicePixelRatio();
    QRect screen = showArea(hackWindow_);
    QSize device = deviceSizeOf(screen.size(), scale);
    if (hackWindow_ && *hackWindow_ != 0 && xWindowSize(*hackWindow_)) {
        device = screen.size();
        screen.setSize(QSize(int(std::lround(device.width() / scale)),
                             int(std::lround(device.height() / scale))));
    }
    setGeometry(screen);
    screen_ = new ScreenWidget(this);
    screen_->setGeometry(0, 0, screen.width(), screen.height());
    screen_->display().setSize(device.width(), device.height());
    screen_->display().fill(kOpaqueBlack);
    surface_ = std::make_unique<QtSurface>(*screen_);
    slideTimer_ = std::make_unique<QtTimer>([this] { show_->driver().TimerTimer(); });
    gifTimer_ = std::make_unique<QtTimer>([this] { show_->gifAnimator()->GifTimerTimer(); });
    musicPlayer_ = std::make_unique<GstMediaPlayer>(MediaRole::Music);
    enterSoundPlayer_ = std::make_unique<GstMediaPlayer>(MediaRole::Event);
    videoPlayer_ = std::make_unique<GstMediaPlayer>(MediaRole::Video, this);
    media_ = std::make_unique<ShowMedia>(*musicPlayer_, *enterSoundPlayer_, *videoPlayer_);
    show_ = std::make_unique<Show>(
        data_, runFlags_,
        ShowServices{*surface_, ui_, clock_, random_, pool_, *slideTimer_, decoders_, text_,
                     &desktop_, media_.get(), gifTimer_.get()},
        device.width(), device.height(), scale);
    // Every other output gets a window of its own; XScreenSaver runs a display
    // mode of its own on each monitor.
    if (!hackWindow_)
        for (QScreen* other : QGuiApplication::screens())
            if (other != primary) addOutput(other, false);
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
    if (hackWindow_) {
        startInHackWindow();
        return;
    }
    // A full-screen run starts with the cursor hidden.
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursorHidden_ = true;
    session_->start();
    keepOutOfTaskBar(*this);
    presentScreensDirectly();
    showFullScreen();
    for (const auto& output : outputs_) output->cover();
    raise();
    activateWindow();
    qApp->installEventFilter(this);
    filterInstalled_ = true;
    followOutputs();
    show_->start();
}

void SaverWindow::addOutput(QScreen* screen, bool cover) {
    auto window = std::make_unique<OutputWindow>(screen);
    OutputWindow& output = *window;
    outputs_.push_back(std::move(window));
    ScreenWidget& widget = output.screenWidget();
    const Bitmap32& display = widget.display();
    show_->addScreen(
        {&output.surface(), display.width(), display.height(), screen->devicePixelRatio()});
    widget.setDeviceSizeHandler([this, &widget](QSize) { screenResized(widget); });
    if (cover) {
        output.cover();
        raise();
    }
}

void SaverWindow::removeOutput(QScreen* screen) {
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if ((*it)->outputScreen() != screen) continue;
        show_->removeScreen((*it)->surface());
        outputs_.erase(it);
        return;
    }
}

void SaverWindow::followOutputs() {
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        if (!terminating_ && screen != windowHandle()->screen()) addOutput(screen, true);
    });
    connect(qApp, &QGuiApplication::screenRemoved, this,
            [this](QScreen* screen) { removeOutput(screen); });
    screen_->setDeviceSizeHandler([this](QSize) { screenResized(*screen_); });
}

void SaverWindow::screenResized(ScreenWidget& widget) {
    // After the event that changed the size: the show may wait for a
    // transition. The output may have gone by then.
    QTimer::singleShot(0, this, [this, widget = QPointer<ScreenWidget>(&widget)] {
        if (!widget) return;
        QtSurface* surface = widget == screen_ ? surface_.get() : nullptr;
        for (const auto& output : outputs_)
            if (&output->screenWidget() == widget) surface = &output->surface();
        if (!surface) return;
        const Bitmap32& display = widget->display();
        show_->resizeScreen({surface, display.width(), display.height(), widget->scale()});
    });
}

void SaverWindow::presentScreensDirectly() {
    screen_->presentDirectly();
    if (screen_->presentsDirectly())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != screen_) child->setAttribute(Qt::WA_NativeWindow);
}

void SaverWindow::startInHackWindow() {
    session_->start();
    const uint64_t host = *hackWindow_;
    QWindow* foreign = host != 0 ? QWindow::fromWinId(WId(host)) : nullptr;
    if (foreign) {
        // A child filling the daemon's window, following its size; the show
        // ends with the window.
        setWindowFlags(Qt::FramelessWindowHint);
        winId();
        windowHandle()->setParent(foreign);
        presentScreensDirectly();
        move(0, 0);
        show();
        // The show keeps the size it began with; the screen scales it to the window.
        screen_->setScaledToWidget(true);
        hackWindowWatcher_ = new XWindowWatcher(
            host,
            [this](QSize size) {
                // The daemon's window is measured in device pixels.
                const double scale = screen_->scale();
                const QSize logical(int(std::lround(size.width() / scale)),
                                    int(std::lround(size.height() / scale)));
                resize(logical);
                screen_->resize(logical);
            },
            [this] { terminate(); }, this);
    } else {
        keepOutOfTaskBar(*this);
        presentScreensDirectly();
        showFullScreen();
    }
    show_->start();
}

void SaverWindow::terminate() {
    terminating_ = true;
    removeExitFilter();
    if (session_->shutdown().closed()) {
        // Only the exit banner can still be up: closing it ends the program.
        QApplication::closeAllWindows();
        return;
    }
    session_->shutdown().FinishScreenSaver(true);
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
        if (event->type() == QEvent::Expose && isShowWindow(watched)) {
            // A compositor may show a window only after a frame drawn for its
            // last configuration (sway, for a window made full screen after its
            // first frame): every exposure draws the whole output anew.
            repaintShowWindow(watched);
        } else if (event->type() == QEvent::FocusOut && activatedOnce_ &&
                   watched == windowHandle()) {
            // Losing the activation (another window came up) counts as a button press.
            session_->exitFilter().filter({InputEventKind::Activate, 0}, cursorPosition());
        } else if (event->type() == QEvent::FocusIn && watched == windowHandle()) {
            activatedOnce_ = true;
        } else if (onWayland() && !pointerSeen_ && isShowWindow(watched) &&
                   pointerPositionOf(*event)) {
            // The reference point taken at the show was a guess: the first
            // pointer event with a position says where the pointer rests
            // (ui/pointer_resting_point.h).
            const QPointF at = *pointerPositionOf(*event);
            session_->exitFilter().takeReferencePoint({int(at.x()), int(at.y())});
            pointerSeen_ = true;
            if (event->type() == QEvent::Enter && cursorHidden_) hideCursorOnEntry();
        } else if (event->type() == QEvent::Enter && onWayland() && isShowWindow(watched)) {
            if (cursorHidden_) hideCursorOnEntry();
        } else if (const std::optional<InputEvent> input = toInputEvent(*event)) {
            session_->exitFilter().filter(*input, cursorPosition());
        }
        if (passedToStrip(watched, *event)) return true;
    }
    return false;  // every event goes on to its normal handling
}

bool SaverWindow::passedToStrip(QObject* watched, QEvent& event) {
    // The strip has a window of its own over the screen's (see
    // presentScreensDirectly). The move that shows it can be followed by a
    // click before the X server has it on the screen: the server then gives
    // the click to the screen, where the toolkit alone would have given it to
    // the strip it has just shown. Such a click goes to the strip.
    const QEvent::Type type = event.type();
    if (!strip_ || !strip_->isVisible() || !strip_->windowHandle() ||
        watched != screen_->windowHandle() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick))
        return false;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    const QPointF at = mouse.position() + screen_->pos() - strip_->pos();
    if (!strip_->rect().contains(at.toPoint())) return false;
    QMouseEvent forStrip(type, at, at, mouse.globalPosition(), mouse.button(), mouse.buttons(),
                         mouse.modifiers(), mouse.pointingDevice());
    QCoreApplication::sendEvent(strip_->windowHandle(), &forStrip);
    return true;
}

void SaverWindow::changeEvent(QEvent* event) {
    // Minimising a show starts a fresh one; XScreenSaver's window is the daemon's affair.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !hackWindow_ && session_)
        ApplicationEventsMinimize(runFlags_, *this);
    QWidget::changeEvent(event);
}

void SaverWindow::closeEvent(QCloseEvent* event) {
    removeExitFilter();
    ShutdownSequencer& shutdown = session_->shutdown();
    shutdown.FormClose();
    // Closed while a transition played: its end shows the exit banner, so the
    // program waits for that end before the window (and the loop) goes away.
    if (shutdown.exitBannerPending()) {
        show_->runner().waitUntilIdle();
        shutdown.DisplayExitBanner();
    }
    event->accept();
    // Inside XScreenSaver's window this is no top-level window, whose closing
    // would end the program by itself.
    if (hackWindow_) QCoreApplication::exit(0);
}

void SaverWindow::hideWindow() {
    removeExitFilter();
    for (const auto& output : outputs_) output->hide();
    hide();
}

void SaverWindow::setCurrentPictureAsWallpaper() {
    ProcessCommandRunner runner;
    const std::unique_ptr<DesktopWallpaper> desktop = sessionWallpaper(runner);
    const WallpaperResult result = SetCurrentImageAsWallpaper(
        {data_.package, decoders_, *desktop, show_->currentPictureIndex(), data_.settings.Stretch,
         wallpaperFilePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
         [this] { showWallpaperNotice(); }});
    if (result.outcome == WallpaperOutcome::Failed)
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(result.error));
}

void SaverWindow::showWallpaperNotice() {
    // Black on white in the default font, at (100, 200) of the primary
    // display; it stays until the next picture replaces it.
    const QString notice = QStringLiteral("Setting this picture as wallpaper");
    // In logical pixels, drawn at the screen's device pixels.
    QImage display = imageView(screen_->display());
    display.setDevicePixelRatio(screen_->scale());
    QPainter painter(&display);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect box(100, 200, metrics.horizontalAdvance(notice), metrics.height());
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, notice);
    painter.end();
    screen_->repaint(box);
}

void SaverWindow::stopMedia(bool) {
    // The show knows whether its melodies are the user's own files.
    show_->stopMedia();
}

void SaverWindow::deleteTempFile(const std::string& name) {
    unlink(tempFilePath(name).c_str());
}

void SaverWindow::openAddress(const std::string& address) {
    if (terminating_) return;
    QtLinkOpener().openAddress(address);
}

void SaverWindow::showExitBanner() {
    if (terminating_) return;
    const std::string path =
        tempFilePath(kExitBannerFilePrefix, data_.package.header.ExitBannerExt);
    if (!Extract(exitBannerRequest(data_.package, path))) return;
    DecodedPicture picture;
    bool decoded = true;
    try {
        decoders_.decodeFile(path, {}, picture);
    } catch (const std::exception&) {
        decoded = false;
    }
    unlink(path.c_str());  // the picture is in memory now
    if (!decoded) return;  // a banner that cannot be decoded shows no window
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
    // A restricted run starts no program: its broker starts the fresh show.
    if (RunBroker* broker = runBroker()) {
        broker->ask({BrokerRequestKind::StartAgain, {}});
        return;
    }
    QStringList arguments;
    for (const std::string& argument : restartArguments_)
        arguments << QString::fromStdString(argument);
    QProcess::startDetached(QString::fromStdString(programPath_), arguments);
}

void SaverWindow::setSystemCursorVisible(bool visible) {
    if (visible)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    cursorHidden_ = !visible;
}

void SaverWindow::repaintShowWindow(const QObject* window) {
    if (window == windowHandle()) return screen_->update();
    for (const auto& output : outputs_)
        if (window == output->windowHandle()) return output->screenWidget().update();
}

bool SaverWindow::isShowWindow(const QObject* window) const {
    if (window == windowHandle()) return true;
    for (const auto& output : outputs_)
        if (window == output->windowHandle()) return true;
    return false;
}

void SaverWindow::hideCursorOnEntry() {
    // Qt's Wayland platform can set a pointer's cursor only once the pointer
    // has entered one of the program's windows, and it drops a cursor asked
    // for before that: a blank cursor asked for again is "unchanged" and
    // never sent, and the compositor keeps showing its arrow over the show.
    // Changed to the arrow and back, the blank cursor is sent.
    QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
    QGuiApplication::changeOverrideCursor(Qt::BlankCursor);
}

}  // namespace glimmora
