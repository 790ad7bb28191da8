/*
 * Prints what the session offers and what a watcher is doing. printStatus probes the session
 * afresh, asks the lock for a live watcher and reads that watcher's state lines, then hands state,
 * idle time and clock to whenShowStarts for the last line. whenShowStarts and describeDuration
 * only turn their arguments into text, so they can be tried without a session.
 */
#include "tools/idle/status_report.h"

#include <QDBusConnection>
#include <QDateTime>
#include <cstdio>

#include "tools/idle/enabled_settings.h"
#include "tools/idle/session_probe.h"

namespace glimmora::idle {

namespace {

std::string value(const StateLines& state, const std::string& key) {
    const auto found = state.find(key);
    return found == state.end() ? std::string() : found->second;
}

// A missing or non-numeric value makes stoll throw and is read as 0, as is a number out of range,
// so a damaged state file cannot end the report.
long long number(const StateLines& state, const std::string& key) {
    try {
        return std::stoll(value(state, key));
    } catch (...) {
        return 0;
    }
}

void printField(const char* name, const std::string& text) {
    // Pads the label to 13 columns; an empty label makes a continuation line aligned under the
    // value before it.
    std::printf("%-13s %s\n", name, text.c_str());
}

}  // namespace

std::string describeDuration(std::chrono::milliseconds duration) {
    // Rounds up to whole seconds, so 1 ms is "1 s" and a wait that is not over does not read as "0
    // s". For example, 287001 ms gives 288 s, shown as "4 min 48 s".
    long long seconds = (duration.count() + 999) / 1000;
    if (seconds < 0) seconds = 0;
    const long long hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    std::string text;
    const auto add = [&text](long long count, const char* unit) {
        if (!text.empty()) text += ' ';
        text += std::to_string(count);
        text += unit;
    };
    if (hours) add(hours, " h");
    if (minutes) add(minutes, " min");
    // Zero parts are left out, but an entirely zero duration still needs a text and becomes "0 s".
    if (rest || text.empty()) add(rest, " s");
    return text;
}

// The order of the tests matters: the named states are decided first, then listed inhibitors, and
// only then is a time worked out from the idle time.
std::string whenShowStarts(const StateLines& state, std::optional<std::chrono::milliseconds> idle,
                           long long nowMs) {
    const std::string current = value(state, "state");
    const std::chrono::milliseconds after{number(state, "after-ms")};
    if (current.empty()) return "never: no watcher runs (start one with --saver or --enable)";
    if (current == "showing") return "running now (pid " + value(state, "show-pid") + ")";
    if (current == "idle-inhibited") return "held off by the inhibitors while they last";
    // Here the session's idle time does not tell the remaining wait, so it is counted from
    // "since". With after-ms 300000 and since 120000 ms ago, 180000 ms remain: "in 3 min".
    if (current == "idle-restarting")
        return "in " +
               describeDuration(after - std::chrono::milliseconds(nowMs - number(state, "since"))) +
               " unless there is input (the delay counts from the end of the last show or "
               "inhibitor)";
    if (state.count("inhibitor")) return "held off by the inhibitors while they last";
    // With a delay of 300000 ms and 12000 ms idle, this says "in 4 min 48 s". An idle time beyond
    // the delay gives a negative rest, which describeDuration shows as "0 s".
    if (idle)
        return "in " + describeDuration(after - *idle) + " unless there is input (idle for " +
               describeDuration(*idle) + ")";
    return "after " + describeDuration(after) + " without input";
}

int printStatus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    SessionProbe probe = probeSession(bus);
    printField("session:", probe.kind.toStdString());
    if (probe.source) {
        printField("idle source:", probe.source->description().toStdString());
        printField("", '(' + probe.reason.toStdString() + ')');
    } else {
        printField("idle source:", "none: " + probe.reason.toStdString());
    }
    std::optional<std::chrono::milliseconds> idle;
    if (probe.source) idle = probe.source->idleTime();
    printField("idle now:", idle ? describeDuration(*idle) : "not told by this session");

    const std::optional<pid_t> watcher = runningWatcher();
    // The state file is read only when the lock has a holder, so one left behind by an ended
    // watcher is not reported as current. The empty state makes whenShowStarts answer "never".
    const StateLines state = watcher ? readState() : StateLines{};
    if (watcher) {
        printField("watcher:",
                   "running (pid " + std::to_string(*watcher) + "), saver " +
                       value(state, "saver") + ", after " +
                       describeDuration(std::chrono::milliseconds(number(state, "after-ms"))));
        printField("inhibitors:", "from " + value(state, "inhibition"));
        // "inhibitor" may occur several times, so the whole range is printed; value() would give
        // just one of them.
        const auto [first, last] = state.equal_range("inhibitor");
        if (first == last) printField("", "none active");
        for (auto it = first; it != last; ++it) printField("", it->second);
    } else {
        printField("watcher:", "not running");
    }
    if (const auto enabled = readEnabledSettings())
        printField("enabled:", enabled->saverFile + " after " + describeDuration(enabled->after) +
                                   " (" + autostartEntryPath() + ")");
    else
        printField("enabled:", "no");
    printField("show starts:", whenShowStarts(state, idle, QDateTime::currentMSecsSinceEpoch()));
    return 0;
}

}  // namespace glimmora::idle
