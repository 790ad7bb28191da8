// The player: one executable that plays the package appended to it, in the run
// mode its command line and file name ask for.

#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/display_mode_sound.h"
#include "app/failure_message.h"
#include "app/named_window.h"
#include "app/restricted_start.h"
#include "app/show_end_notice.h"
#include "app/usage.h"
#include "core/random.h"
#include "picture/preview_picture.h"
#include "platform/audio_output_choice.h"
#include "platform/heap_settings.h"
#include "platform/qt_bitmap.h"
#include "platform/qt_picture_decoder.h"
#include "platform/restricted_library_settings.h"
#include "platform/run_restriction.h"
#include "platform/signal_watcher.h"
#include "run/configuration_run.h"
#include "run/run_mode.h"
#include "run/window_system.h"
#include "settings/file_settings_store.h"
#include "settings/saver_data.h"
#include "ui/config_window.h"
#include "ui/floating_window.h"
#include "ui/preview_window.h"
#include "ui/program_icon.h"
#include "ui/saver_window.h"

using namespace glimmora;

namespace {

std::string ownExecutable(const char* argv0) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    return n > 0 ? std::string(self, size_t(n)) : std::string(argv0);
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Picks the toolkit's window system for the run (see run/window_system.h);
// false, with the reason printed, when this session cannot give the run the
// window system it needs.
bool chooseWindowSystemFor(const StartupRequest& request) {
    const WindowSystemChoice choice = chooseWindowSystem(
        request, {environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY"),
                  environmentValue("QT_QPA_PLATFORM")});
    if (!choice.refusal.empty()) {
        std::fprintf(stderr, "%s\n", choice.refusal.c_str());
        return false;
    }
    if (choice.qtPlatform) setenv("QT_QPA_PLATFORM", choice.qtPlatform->c_str(), 1);
    return true;
}

const char* programName(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

// The player's windows are raster widgets and need no OpenGL: Qt's X11
// platform then loads no GL driver (on a display without a GPU, Mesa's
// software one) that the show would never use.
// On Wayland, Qt loads its EGL integration (and with it the GPU driver, or
// Mesa's software one) only to ask whether it can draw window decorations.
// Every window of a show run is frameless, so those runs ask for none and
// never load EGL; the configuration dialog and its windows keep theirs.
void useNoOpenGl(const StartupRequest& request) {
    if (!std::getenv("QT_XCB_GL_INTEGRATION")) setenv("QT_XCB_GL_INTEGRATION", "none", 1);
    if (request.mode != RunMode::Configuration &&
        !std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
}

bool isOffscreen() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// The configuration dialog; closing it stores the settings and ends the run.
int runConfiguration(const SaverData& data, SettingsStore& store) {
    if (isOffscreen()) {
        // Nobody could see the dialog, nor close it.
        std::fprintf(stderr, "The configuration dialog of \"%s\" needs a display.\n",
                     data.package.texts.SaverName().c_str());
        return 1;
    }
    ConfigurationRun run(data, int(QGuiApplication::screens().size()));
    ConfigWindow window(run, store);
    keepFloating(window);
    window.exec();
    return 0;
}

int runPreview(const StartupRequest& request, const std::string& packageFile) {
    PictureDecoderRegistry decoders;
    registerEngineDecoders(decoders);
    registerQtPictureDecoders(decoders);
    QImage picture;
    try {
        DecodedPicture decoded;
        if (loadPreviewPicture(packageFile, decoders, decoded)) picture = toQImage(decoded.bitmap);
    } catch (const std::exception&) {
        // A preview picture that cannot be read leaves the preview black.
    }
    PreviewWindow window(std::move(picture));
    window.showIn(request.parentWindow);
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything starts a process, which must not inherit it.
    ShowEndNotice showEnd;
    setUpHeapForMedia();
    const char* xscreensaverWindow = std::getenv("XSCREENSAVER_WINDOW");
    const StartupRequest request = recogniseRunMode(argc > 0 ? argv[0] : "glimmora",
                                                    std::vector<std::string>(argv + 1, argv + argc),
                                                    xscreensaverWindow ? xscreensaverWindow : "");
    if (const std::optional<int> status =
            answerWithoutRun(request, programName(argc > 0 ? argv[0] : "glimmora")))
        return *status;
    if (!chooseWindowSystemFor(request)) return 1;
    const bool ownPackage = request.packageFile == std::string(argv[0]);
    const std::string packageFile = ownPackage ? ownExecutable(argv[0]) : request.packageFile;
    const std::string programPath = ownPackage ? packageFile : ownExecutable(argv[0]);
    // What a show started again passes on: its package file, and --presentation
    // when the program's name alone would not make it one.
    std::vector<std::string> restartArguments;
    if (!ownPackage) restartArguments = {"--package", packageFile};
    if (request.presentationOption) restartArguments.push_back("--presentation");

    // The saver is read before the toolkit starts: the restriction of the run
    // names its files (the package, the custom playlist's music).
    FileSettingsStore store;
    Random random(clockSeed());
    SaverData data;
    SaverLoad load{true, {}, {}};
    const bool readsSaver = request.mode != RunMode::Password && request.mode != RunMode::Preview;
    if (readsSaver) {
        const ReadMode mode =
            request.mode == RunMode::Configuration ? ReadMode::Configuration : ReadMode::Full;
        load = loadSaver(packageFile, mode, request.mode == RunMode::Presentation, store, random,
                         data);
    }
    // A saver that allows no presentation ends a run started by its .EXE name
    // at once; one asked for by --presentation says why (below).
    if (load.ok && request.mode == RunMode::Presentation && !request.presentationOption &&
        !data.package.header.PresentationAllowed)
        return 0;
    const bool restricted = restrictsItself(request) && load.ok && !restrictionTurnedOff();
    std::unique_ptr<RunBroker> broker;
    if (restrictsItself(request) && load.ok) {
        // A show started again (a minimised one) is a fresh run of its own.
        std::vector<std::string> startAgain;
        if (!request.hack &&
            (request.mode == RunMode::FullScreen || request.mode == RunMode::Presentation)) {
            startAgain = {programPath};
            startAgain.insert(startAgain.end(), restartArguments.begin(), restartArguments.end());
        }
        broker = startRestrictedRun(request, packageFile, readsSaver ? &data : nullptr,
                                    std::move(startAgain));
        setRunBroker(broker.get());
    }

    // After the broker has started: what it starts keeps the user's environment.
    useNoOpenGl(request);
    if (restricted) tellLibrariesWhatTheRestrictionRefuses(request.mode != RunMode::Configuration);
    if (readsSaver && load.ok) nameNoSoundServerWhenNoneAnswers(runFolderOrNone());
    QApplication application(argc, argv);
    // The user's own QT_QPA_PLATFORM may have asked for Wayland all the same.
    if (needsX11Window(request) &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fprintf(stderr, "%s\n", x11OnlyRefusal(request).c_str());
        return 1;
    }
    if (const std::optional<std::string> missing = missingWindowMessage(request)) {
        std::fprintf(stderr, "%s: %s\n", programName(argc > 0 ? argv[0] : "glimmora"),
                     missing->c_str());
        return 2;
    }
    // A signal ends the show through its shutdown, any other run by closing its windows.
    SaverWindow* saverWindow = nullptr;
    SignalWatcher signalWatcher([&saverWindow](int) {
        if (saverWindow) {
            saverWindow->terminate();
        } else {
            QApplication::closeAllWindows();
            QApplication::exit(0);
        }
    });
    QApplication::setApplicationName(QStringLiteral("Screen Saver"));
    applyProgramIcon(application);

    if (request.mode == RunMode::Password) {
        // Passwords belong to the desktop's screen locker on this platform.
        const char* notice =
            "The desktop's screen locker manages passwords; "
            "set your password in the desktop's settings.";
        std::fprintf(stderr, "%s\n", notice);
        if (!isOffscreen())
            QMessageBox::information(nullptr, QStringLiteral("Screen Saver"),
                                     QString::fromUtf8(notice));
        return 0;
    }
    if (request.mode == RunMode::Preview) {
        if (restricted) restrictRunSystemCalls();
        return runPreview(request, packageFile);
    }
    if (!load.ok) {
        showPackageFailure(load.title, load.error);
        return 1;
    }
    if (request.mode == RunMode::Presentation && !data.package.header.PresentationAllowed) {
        // Asked for by name (a package file opened from the file manager), the
        // refusal is said rather than silent.
        const char* notice = "This saver does not allow presentations.";
        std::fprintf(stderr, "%s\n", notice);
        if (!isOffscreen())
            QMessageBox::information(nullptr,
                                     QString::fromStdString(data.package.texts.SaverName()),
                                     QString::fromUtf8(notice));
        return 1;
    }
    if (request.mode == RunMode::Configuration) {
        if (restricted) restrictRunSystemCalls();
        return runConfiguration(data, store);
    }

    applySettingOverrides(request, data.settings);
    if (request.hack && !claimDisplaySound(request.hackWindow)) {
        // A preview, another monitor's window, or a second instance on the
        // display: the show runs without music, item sounds or clip sound.
        data.settings.Mute = true;
        data.package.header.VideoSoundOff = 1;
    }
    SaverWindow window(data, request.mode == RunMode::Presentation, programPath,
                       request.hack ? std::optional<uint64_t>(request.hackWindow) : std::nullopt);
    window.setRestartArguments(restartArguments);
    showEnd.sendWhenClosed(window);
    saverWindow = &window;
    // The windows, the media players and the display are set up: from here
    // on, the run decodes the package's content.
    if (restricted) restrictRunSystemCalls();
    std::string error;
    if (!window.prepare(&error)) {
        showPackageFailure(data.package.texts.SaverName(), error);
        return 1;
    }
    window.start();
    const int status = application.exec();
    saverWindow = nullptr;
    return status;
}
