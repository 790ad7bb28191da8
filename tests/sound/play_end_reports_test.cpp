#include "sound/play_end_reports.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace glimmora::test {
namespace {

// An event loop of its own: posted calls wait until run() is called.
struct PostedCalls {
    std::vector<std::function<void()>> calls;
    void run() {
        while (!calls.empty()) {
            std::vector<std::function<void()>> now;
            now.swap(calls);
            for (auto& call : now) call();
        }
    }
};

// Steps a player's owner takes: 'p' play with notification, 'q' play without,
// 'e' the running play reaches its end, 'f' it fails, 'c' close with
// notification, 'x' close without, '.' the event loop runs.
std::vector<PlayResult> reportsOf(const std::string& steps) {
    PostedCalls loop;
    PlayEndReports reports([&](std::function<void()> call) { loop.calls.push_back(call); });
    std::vector<PlayResult> delivered;
    reports.setHandler([&](PlayResult r) { delivered.push_back(r); });
    for (char step : steps) {
        switch (step) {
            case 'p':
                reports.playStarted(true);
                break;
            case 'q':
                reports.playStarted(false);
                break;
            case 'e':
                reports.playEnded(PlayResult::Successful);
                break;
            case 'f':
                reports.playEnded(PlayResult::Failed);
                break;
            case 'c':
                reports.closed(true);
                break;
            case 'x':
                reports.closed(false);
                break;
            case '.':
                loop.run();
                break;
        }
    }
    loop.run();
    return delivered;
}

TEST(PlayEndReports, EveryNotifiedPlayReportsOnceFromTheEventLoop) {
    using R = PlayResult;
    struct Case {
        const char* steps;
        std::vector<PlayResult> expected;
    };
    const Case cases[] = {
        {"pe", {R::Successful}},
        {"pf", {R::Failed}},
        {"pp.e", {R::Superseded, R::Successful}},
        {"pc", {R::Aborted}},
        {"px", {}},
        {"qe", {}},
        {"pe.pe", {R::Successful, R::Successful}},  // a clip played again at its end
        {"pee", {R::Successful}},                   // a second end of one play is not a report
        {"pe.cx", {R::Successful}},                 // closing after the report adds nothing
    };
    for (const Case& c : cases) EXPECT_EQ(reportsOf(c.steps), c.expected) << c.steps;
}

// The end of a clip is known, but not yet delivered, when its owner closes it
// and starts the next clip (a Next pressed in that moment): the late report
// must not end the new play.
TEST(PlayEndReports, ALateEndNeverEndsTheNextPlay) {
    using R = PlayResult;
    struct Case {
        const char* steps;
        std::vector<PlayResult> expected;
    };
    const Case cases[] = {
        {"pexp", {}},                 // closed without notification: nothing
        {"pfxp", {}},                 // a failure likewise
        {"pecp", {R::Aborted}},       // closed with notification: the close's report
        {"pep", {R::Superseded}},     // played again at once: superseded
        {"pexp.e", {R::Successful}},  // the new play's own end still comes
        {"pexpxpxp.f", {R::Failed}},  // only the last play's failure is reported
    };
    for (const Case& c : cases) EXPECT_EQ(reportsOf(c.steps), c.expected) << c.steps;
}

}  // namespace
}  // namespace glimmora::test
