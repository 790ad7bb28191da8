/*
 * Lets the X server do the waiting instead of polling it. start() finds the IDLETIME counter and
 * sets one SYNC alarm on it; readEvents turns each alarm event into idle() or resumed() and
 * re-arms the alarm for the opposite case, with waiting_ remembering which one is due. idleTime()
 * and simulateActivity() use separate requests on the same connection. A null connection_ means
 * that connecting failed, and the methods that talk to the server test for it.
 */
#include "tools/idle/x11_sync_idle_source.h"

#include <xcb/screensaver.h>

#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace glimmora::idle {

namespace {

// Splits the number into the protocol's signed high and unsigned low halves: 300000 becomes {0,
// 300000}, and -1 becomes {-1, 4294967295}.
xcb_sync_int64_t toSyncValue(int64_t value) {
    return {int32_t(value >> 32), uint32_t(value & 0xFFFFFFFF)};
}

// The server's system counter of that name, 0 when it has none. The reply is
// read by hand: each entry is a counter id (4 bytes), a resolution (8), the
// name's length (2) and the name, padded so that the entry fills whole 4-byte
// units; libxcb 1.15's iterator gets that padding wrong.
xcb_sync_counter_t findSystemCounter(xcb_connection_t* connection, std::string_view wanted) {
    xcb_sync_list_system_counters_reply_t* reply = xcb_sync_list_system_counters_reply(
        connection, xcb_sync_list_system_counters(connection), nullptr);
    if (!reply) return 0;
    const auto* entry = reinterpret_cast<const uint8_t*>(reply + 1);
    // A reply is 32 bytes plus length units of 4 bytes; the loop must not read past this end,
    // whatever counters_len says.
    const uint8_t* end = reinterpret_cast<const uint8_t*>(reply) + 32 + size_t(reply->length) * 4;
    xcb_sync_counter_t found = 0;
    for (uint32_t i = 0; i < reply->counters_len && entry + 14 <= end; ++i) {
        uint32_t counter = 0;
        uint16_t nameLength = 0;
        std::memcpy(&counter, entry, 4);
        std::memcpy(&nameLength, entry + 12, 2);
        // The loop condition covers only the 14 fixed bytes, so the name needs its own bounds
        // test.
        if (entry + 14 + nameLength > end) break;
        if (std::string_view(reinterpret_cast<const char*>(entry + 14), nameLength) == wanted)
            found = counter;
        // Rounds up to the next multiple of 4. "IDLETIME" has 8 letters: 14 + 8 = 22, plus 3 is
        // 25, and clearing the low two bits gives 24.
        entry += (14 + nameLength + 3) & ~size_t(3);
    }
    free(reply);
    return found;
}

}  // namespace

X11SyncIdleSource::X11SyncIdleSource(QObject* parent) : IdleSource(parent) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object still has to be released with
    // xcb_disconnect.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Steps to the screen that $DISPLAY names: for ":0.1" screenNumber is 1 and the loop advances
    // once. The rem test stops it at the end of the list, where root_ is left unset.
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (screens.rem) root_ = screens.data->root;
}

X11SyncIdleSource::~X11SyncIdleSource() {
    // Must precede the disconnect, which closes the descriptor that the notifier watches.
    notifier_.reset();
    if (!connection_) return;
    if (alarmCreated_) xcb_sync_destroy_alarm(connection_, alarm_);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
}

bool X11SyncIdleSource::start(std::chrono::milliseconds delay) {
    if (!connection_) return fail("cannot connect to the X server on $DISPLAY");
    // This data belongs to the connection's cache and must not be freed, unlike the replies.
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection_, &xcb_sync_id);
    if (!sync || !sync->present) return fail("the X server has no SYNC extension");
    // Extension event numbers are assigned by the server, so readEvents needs this base to
    // recognise an alarm event.
    syncFirstEvent_ = sync->first_event;
    // The extension expects this version exchange before its other requests. Nothing in the reply
    // is needed, so it is freed at once.
    free(xcb_sync_initialize_reply(
        connection_,
        xcb_sync_initialize(connection_, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr));

    idleCounter_ = findSystemCounter(connection_, "IDLETIME");
    if (!idleCounter_) return fail("the X server's SYNC extension has no IDLETIME counter");

    delay_ = delay;
    alarm_ = xcb_generate_id(connection_);
    armAlarm(Waiting::ForIdle);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &X11SyncIdleSource::readEvents);
    // Events that arrived with the replies above are already queued.
    QTimer::singleShot(0, this, &X11SyncIdleSource::readEvents);
    return true;
}

// One alarm, changed between its two tests. A comparison alarm with a delta of
// zero fires once and then rests until it is changed again.
void X11SyncIdleSource::armAlarm(Waiting what) {
    waiting_ = what;
    // Creating and changing an alarm take the same values in lists of two types.
    const auto fill = [&](auto& values) {
        values.counter = idleCounter_;
        values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
        // With a delay of 300000 ms the idle test is "counter at least 300000" and the input test
        // "counter at most 299999", so exactly one of them holds at a time. Both compare levels
        // rather than crossings: if the condition is already true when the alarm is set, it still
        // fires.
        values.value = toSyncValue(what == Waiting::ForIdle ? delay_.count() : delay_.count() - 1);
        values.testType = what == Waiting::ForIdle ? XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON
                                                   : XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON;
        values.delta = toSyncValue(0);
        values.events = 1;
    };
    // The mask tells xcb which fields of the list to send; a field filled above but missing here
    // would be ignored.
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                          XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    // The alarm is created once and changed afterwards, so its id stays the same and readEvents
    // can compare against it.
    if (alarmCreated_) {
        xcb_sync_change_alarm_value_list_t values{};
        fill(values);
        xcb_sync_change_alarm_aux(connection_, alarm_, mask, &values);
    } else {
        xcb_sync_create_alarm_value_list_t values{};
        fill(values);
        xcb_sync_create_alarm_aux(connection_, alarm_, mask, &values);
        alarmCreated_ = true;
    }
    xcb_flush(connection_);
}

void X11SyncIdleSource::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client; it is masked off to get the type.
        const uint8_t type = event->response_type & 0x7F;
        if (type == syncFirstEvent_ + XCB_SYNC_ALARM_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_sync_alarm_notify_event_t*>(event);
            // Destroying an alarm also produces a notify event, which says nothing about idleness.
            if (notify->alarm == alarm_ && notify->state != XCB_SYNC_ALARMSTATE_DESTROYED) {
                if (waiting_ == Waiting::ForIdle) {
                    // Re-armed before the signal, so waiting_ and the alarm already fit the new
                    // phase when the connected slots run.
                    armAlarm(Waiting::ForInput);
                    emit idle();
                } else {
                    armAlarm(Waiting::ForIdle);
                    emit resumed();
                }
            }
        }
        free(event);
    }
    // xcb_poll_for_event returns null for an empty queue and for a broken connection alike, so the
    // two are told apart here. The notifier is switched off because a dead socket can stay
    // readable.
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        emit failed("the connection to the X server was lost");
    }
}

void X11SyncIdleSource::simulateActivity() {
    if (!connection_) return;
    // The same as `xset s reset`: the server counts it as input.
    xcb_force_screen_saver(connection_, XCB_SCREEN_SAVER_RESET);
    // xcb only buffers requests; without the flush the reset might wait until some later request.
    xcb_flush(connection_);
}

// Asks the server and waits for its answer. Nothing is returned when there is no connection, no
// root window, no MIT-SCREEN-SAVER extension or no reply.
std::optional<std::chrono::milliseconds> X11SyncIdleSource::idleTime() {
    if (!connection_ || !root_) return std::nullopt;
    const xcb_query_extension_reply_t* saver =
        xcb_get_extension_data(connection_, &xcb_screensaver_id);
    if (!saver || !saver->present) return std::nullopt;
    xcb_screensaver_query_info_reply_t* info = xcb_screensaver_query_info_reply(
        connection_, xcb_screensaver_query_info(connection_, root_), nullptr);
    if (!info) return std::nullopt;
    const std::chrono::milliseconds idle{info->ms_since_user_input};
    free(info);
    // While waiting for the reply, xcb may have read alarm events into its own queue, where the
    // socket notifier does not see them. They are handled from the event loop, so idle() and
    // resumed() are not emitted inside this call. Before start() there is no notifier_ and no
    // alarm to read.
    if (notifier_) QTimer::singleShot(0, this, &X11SyncIdleSource::readEvents);
    return idle;
}

QString X11SyncIdleSource::description() const {
    return QStringLiteral(
        "X11: alarms on the SYNC extension's IDLETIME counter (idle time as "
        "MIT-SCREEN-SAVER reports it)");
}

}  // namespace glimmora::idle
