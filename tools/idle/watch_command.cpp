/*
 * Carries the watcher from its first checks to its exit status. runWatcher() settles the saver,
 * the player, the lock and the idle source in turn, and a failure there prints a message and
 * returns 1. It then joins the source, an optional inhibition and the show's command in an
 * IdleWatcher and stays in the event loop. A signal or a failed source leaves the loop, after
 * which the show is ended. runAutostart() takes the same path with saved settings.
 */
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>
#include <cstdio>

#include "tools/idle/commands.h"
#include "tools/idle/enabled_settings.h"
#include "tools/idle/gnome_session_inhibition.h"
#include "tools/idle/idle_watcher.h"
#include "tools/idle/plasma_inhibition.h"
#include "tools/idle/runtime_files.h"
#include "tools/idle/screensaver_service.h"
#include "tools/idle/session_probe.h"

namespace glimmora::idle {

namespace {

// The handler writes to [1] and the event loop watches [0]. Global, because the handler is passed
// nothing but the signal's number.
int signalPipe[2] = {-1, -1};

void onTerminatingSignal(int) {
    // write() may be called in a signal handler and QCoreApplication::quit() may not, so one byte
    // carries the request to the event loop.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the event loop (and with it the show).
std::unique_ptr<QSocketNotifier> quitOnSignals() {
    // Returning before any sigaction() leaves the signals their former effect when there is no
    // pair to write to.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return nullptr;
    struct sigaction action = {};
    action.sa_handler = onTerminatingSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    auto notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] { QCoreApplication::quit(); });
    return notifier;
}

int failWith(const std::string& message) {
    std::fprintf(stderr, "glimmora-idle: %s\n", message.c_str());
    return 1;
}

}  // namespace

int runWatcher(const std::string& saverFile, std::chrono::seconds after) {
    std::string why;
    const std::optional<std::string> saver = resolveSaverFile(saverFile, why);
    if (!saver) return failWith(why);
    const bool executable = isExecutableFile(*saver);
    // An executable saver needs no player: the empty string still counts as a value, so the test
    // below fails only when a player is needed and none is found.
    const std::optional<std::string> player = executable ? std::string() : findPlayer();
    if (!player)
        return failWith(saverFile + " is not executable and no glimmora player is installed");

    WatcherLock lock;
    if (runtimeFolder().empty())
        return failWith(
            "no private runtime folder ($XDG_RUNTIME_DIR must be the user's, mode 0700)");
    if (!lock.acquire()) {
        const std::optional<pid_t> other = runningWatcher();
        return failWith("another watcher runs already" +
                        (other ? " (pid " + std::to_string(*other) + ")" : std::string()) +
                        "; glimmora-idle --disable stops it");
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    SessionProbe probe = probeSession(bus);
    if (!probe.source) return failWith("no idle source: " + probe.reason.toStdString());

    std::unique_ptr<Inhibition> inhibition;
    ScreenSaverService* service = nullptr;
    QString inhibitionText;
    if (probe.gnome) {
        inhibition = std::make_unique<GnomeSessionInhibition>(bus);
        inhibitionText = inhibition->description();
    } else {
        auto provided = std::make_unique<ScreenSaverService>(bus);
        if (provided->provide()) {
            // Taken before the move: inhibition owns the service from then on, and this pointer is
            // valid as long as that object lives.
            service = provided.get();
            inhibitionText = provided->description();
            inhibition = std::move(provided);
        } else if (PlasmaInhibition::servesSession(bus)) {
            inhibition = std::make_unique<PlasmaInhibition>(bus);
            inhibitionText = inhibition->description();
        } else if (!bus.isConnected()) {
            // inhibition stays null here and in the last branch, and the text says why. This test
            // comes before that branch because the branch asks the bus who owns the name.
            inhibitionText = "nowhere: there is no session bus";
        } else {
            inhibitionText = "org.freedesktop.ScreenSaver belongs to another program (" +
                             bus.interface()->serviceOwner(ScreenSaverService::kService).value() +
                             "); its inhibitors are not seen here";
        }
        if (probe.wayland.wayland)
            inhibitionText += "; the compositor applies its own idle inhibitors";
    }

    const std::chrono::milliseconds delay = after;
    StateLines description = {{"pid", std::to_string(getpid())},
                              {"saver", *saver},
                              {"after-ms", std::to_string(delay.count())},
                              {"session", probe.kind.toStdString()},
                              {"source", probe.source->description().toStdString()},
                              {"inhibition", inhibitionText.toStdString()}};
    ShowCommand show = showCommandFor(*saver, executable, *player);
    show.environment = showEnvironment(probe.wayland);
    // Declared after probe and inhibition, so it is destroyed before the source and the inhibition
    // it is handed without owning them.
    IdleWatcher watcher(*probe.source, inhibition.get(), std::move(show), delay, description);
    if (service) {
        QObject::connect(&watcher, &IdleWatcher::showActive, service,
                         &ScreenSaverService::setActive);
        QObject::connect(service, &ScreenSaverService::activityRequested, &watcher, [&] {
            probe.source->simulateActivity();
            watcher.endShowForInput();
        });
    }
    // Stays 0 when a signal ends the loop; a failing source sets 1 before it quits.
    int status = 0;
    QObject::connect(probe.source.get(), &IdleSource::failed, [&](const QString& reason) {
        std::fprintf(stderr, "glimmora-idle: %s\n", qPrintable(reason));
        status = 1;
        QCoreApplication::quit();
    });
    // Set up before start(): a signal that comes before exec() leaves its byte in the socket, and
    // the loop reads it once it runs.
    const auto signalWatch = quitOnSignals();
    if (!watcher.start()) return failWith(probe.source->failureText().toStdString());
    std::printf("glimmora-idle: %s; %s; the show starts after %lld s idle\n",
                qPrintable(probe.kind), qPrintable(probe.source->description()),
                static_cast<long long>(after.count()));
    // Output to a pipe or file is held in a buffer, so without this the line could stay unseen
    // while exec() blocks.
    std::fflush(stdout);
    QCoreApplication::exec();
    watcher.endShow();
    return status;
}

int runAutostart() {
    const std::optional<EnabledSettings> settings = readEnabledSettings();
    if (!settings)
        return failWith("nothing enabled (" + settingsFilePath() +
                        " is missing or unreadable); see glimmora-idle --enable");
    // The saver's path is checked there, so one that no longer exists ends in a message and status
    // 1.
    return runWatcher(settings->saverFile, settings->after);
}

}  // namespace glimmora::idle
