#include "platform/media_warnings.h"

#include <QSet>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace glimmora {

namespace {

QtMessageHandler previousMessageHandler = nullptr;
std::atomic<bool> mediaWarningsOnce{false};
std::atomic<bool> soundServerWarningsDropped{false};

bool isMediaCategory(const char* category) {
    return category && std::strncmp(category, "qt.multimedia", 13) == 0;
}

// True the first time this warning (category and text) is seen. Pipelines
// report from the event loop, but the lock costs nothing at this rate.
bool firstTime(const char* category, const QString& message) {
    static std::mutex mutex;
    static QSet<QString> said;
    std::lock_guard lock(mutex);
    const QString key = QLatin1String(category) + QLatin1Char(' ') + message;
    if (said.contains(key)) return false;
    said.insert(key);
    return true;
}

void filterMediaMessages(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (soundServerWarningsDropped && message.startsWith(QLatin1String("PulseAudioService: ")))
        return;
    if (mediaWarningsOnce && type == QtWarningMsg && isMediaCategory(context.category) &&
        !firstTime(context.category, message))
        return;
    if (previousMessageHandler) {
        previousMessageHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void installFilter() {
    static const bool installed = [] {
        previousMessageHandler = qInstallMessageHandler(filterMediaMessages);
        return true;
    }();
    (void)installed;
}

}  // namespace

void sayMediaWarningsOnce() {
    mediaWarningsOnce = true;
    installFilter();
}

void dropSoundServerWarnings() {
    soundServerWarningsDropped = true;
    installFilter();
}

}  // namespace glimmora
