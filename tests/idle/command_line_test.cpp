// The command line of glimmora-idle as a table of cases, and the small pure
// pieces behind it: durations, the show's command, the autostart entry's
// quoting and the status lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

#include "tools/idle/command_line.h"
#include "tools/idle/enabled_settings.h"
#include "tools/idle/show_command.h"
#include "tools/idle/status_report.h"

namespace glimmora::test {
namespace {

using idle::IdleAction;
using std::chrono::seconds;

// Checks the idle tool's building blocks with tables of inputs and expected results, without
// starting a watcher or a show. The parser turns an argument list into a request that carries
// either an action with its file and delay, or an error text. The other tests cover what follows
// from such a request: the program to run, the autostart entry, the status sentence and the
// settings read back at login. Delays obey the same limits on the command line and in the settings
// file: above zero and at most 86400 seconds. Only the settings test touches the disk, in a
// temporary directory.
struct CommandLineCase {
    std::vector<std::string> arguments;
    IdleAction action;  // IdleAction::None: an error is expected
    std::string saverFile;
    // Empty when --after is not given: the parser reports the absence and fills in no default of
    // its own.
    std::optional<long long> afterSeconds;
    // Only a part of the message is compared, so the wording around it may change.
    std::string errorPart;
};

// Options may come in either order, and a value may follow as the next argument or after "=". The
// argument after --saver is taken as its value even if it begins with a dash, as "-odd name" does.
// A bare number counts minutes: --after=10 gives 10 * 60 = 600 seconds.
const CommandLineCase kCommandLineCases[] = {
    {{"--saver", "s", "--after", "5m"}, IdleAction::Watch, "s", 300, ""},
    {{"--after", "90s", "--saver", "s"}, IdleAction::Watch, "s", 90, ""},
    {{"--saver=s", "--after=10"}, IdleAction::Watch, "s", 600, ""},
    {{"--saver", "s"}, IdleAction::Watch, "s", std::nullopt, ""},
    {{"--saver", "-odd name"}, IdleAction::Watch, "-odd name", std::nullopt, ""},
    {{"--enable", "/x/y", "--after", "1h"}, IdleAction::Enable, "/x/y", 3600, ""},
    {{"--status"}, IdleAction::Status, "", std::nullopt, ""},
    {{"--disable"}, IdleAction::Disable, "", std::nullopt, ""},
    {{"--autostart"}, IdleAction::Autostart, "", std::nullopt, ""},
    {{"--help"}, IdleAction::Help, "", std::nullopt, ""},
    {{"--version"}, IdleAction::Version, "", std::nullopt, ""},
    {{}, IdleAction::None, "", std::nullopt, "nothing to do"},
    {{"--saver"}, IdleAction::None, "", std::nullopt, "--saver needs FILE"},
    {{"--saver", ""}, IdleAction::None, "", std::nullopt, "needs a file name"},
    {{"--saver", "s", "--after"}, IdleAction::None, "", std::nullopt, "--after needs DURATION"},
    {{"--saver", "s", "--after", "0"}, IdleAction::None, "", std::nullopt, "not a duration"},
    {{"--saver", "s", "--after", "5x"}, IdleAction::None, "", std::nullopt, "not a duration"},
    {{"--saver", "s", "--after", "1s", "--after", "2s"},
     IdleAction::None,
     "",
     std::nullopt,
     "given twice"},
    {{"--status", "--disable"}, IdleAction::None, "", std::nullopt, "cannot be combined"},
    {{"--saver", "a", "--enable", "b"}, IdleAction::None, "", std::nullopt, "cannot be combined"},
    {{"--status", "--after", "5m"}, IdleAction::None, "", std::nullopt, "goes with --saver"},
    {{"--status=yes"}, IdleAction::None, "", std::nullopt, "takes no value"},
    {{"--frobnicate"}, IdleAction::None, "", std::nullopt, "unknown argument '--frobnicate'"},
    {{"/s"}, IdleAction::None, "", std::nullopt, "unknown argument '/s'"},
};

TEST(IdleCommandLine, FollowsEveryCaseOfTheTable) {
    for (const CommandLineCase& row : kCommandLineCases) {
        std::string line;
        // Joined only for the failure message, so a failing row can be recognised by its
        // arguments.
        for (const std::string& argument : row.arguments) line += " " + argument;
        SCOPED_TRACE("arguments:" + line);
        const idle::IdleRequest request = idle::parseIdleCommandLine(row.arguments);
        if (row.action == IdleAction::None) {
            EXPECT_NE(request.error.find(row.errorPart), std::string::npos) << request.error;
            // For a refused command line only the error text counts; the request's other fields
            // are not checked.
            continue;
        }
        EXPECT_EQ(request.error, "");
        EXPECT_EQ(request.action, row.action);
        EXPECT_EQ(request.saverFile, row.saverFile);
        // Presence is compared first and the value only when both sides have one, since reading an
        // empty optional is undefined.
        EXPECT_EQ(request.after.has_value(), row.afterSeconds.has_value());
        if (request.after && row.afterSeconds) {
            EXPECT_EQ(request.after->count(), *row.afterSeconds);
        }
    }
}

TEST(IdleCommandLine, UsageListsEveryOptionOfTheTable) {
    const std::string usage = idle::idleUsage("glimmora-idle");
    // Walks the option table itself, so a new option missing from the usage text fails here
    // without any change to the test.
    for (const idle::IdleOption& option : idle::kIdleOptions) {
        EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
        EXPECT_NE(usage.find(option.help), std::string::npos) << option.name;
    }
}

TEST(IdleDuration, ReadsSecondsMinutesHoursAndBareMinutes) {
    // The upper limit is inclusive: 24h, 1440 minutes and 86400s are the same 86400 seconds and
    // pass, while 86401s and 25h (90000 seconds) are refused. The whole text has to match, so "5
    // m" and "5mm" fail. The twenty nines exceed a 64-bit integer and have to give nothing, not a
    // wrapped number.
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"90s", 90},           {"5m", 300},
        {"10", 600},           {"1h", 3600},
        {"24h", 86400},        {"1440", 86400},
        {"86400s", 86400},     {"86401s", std::nullopt},
        {"25h", std::nullopt}, {"0s", std::nullopt},
        {"-5m", std::nullopt}, {"", std::nullopt},
        {"m", std::nullopt},   {"5 m", std::nullopt},
        {"5mm", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = idle::parseDuration(text);
        EXPECT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (parsed && expected) {
            EXPECT_EQ(parsed->count(), *expected) << text;
        }
    }
}

TEST(IdleShowCommand, RunsASaverItselfAndAPackageFileThroughThePlayer) {
    // With true as the second argument the file is itself the program, and the player's path goes
    // unused.
    const idle::ShowCommand saver =
        idle::showCommandFor("/home/a/My Saver", true, "/usr/bin/glimmora");
    EXPECT_EQ(saver.program, "/home/a/My Saver");
    EXPECT_EQ(saver.arguments, std::vector<std::string>{"/s"});
    // The space and the semicolon stay inside one argument, neither quoted nor split, because the
    // arguments are a list and not a shell line.
    const idle::ShowCommand package =
        idle::showCommandFor("/home/a/show;rm -rf ~.pkg", false, "/usr/bin/glimmora");
    EXPECT_EQ(package.program, "/usr/bin/glimmora");
    EXPECT_EQ(package.arguments,
              (std::vector<std::string>{"--package", "/home/a/show;rm -rf ~.pkg", "/s"}));
}

TEST(IdleAutostartEntry, QuotesTheProgramByTheDesktopEntryExecRules) {
    // Two layers of escaping add up. Inside quotes, $ becomes \$ by the Exec rule, and the entry's
    // string rule then doubles the backslash, giving \\$. A single backslash thus ends up as four.
    // A percent sign is doubled because it starts a field code, but needs no quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/glimmora-idle", "/usr/bin/glimmora-idle"},
        {"/opt/my apps/glimmora-idle", "\"/opt/my apps/glimmora-idle\""},
        {"/opt/a$b/x", "\"/opt/a\\\\$b/x\""},
        {"/opt/100%/x", "/opt/100%%/x"},
        {"/opt/q\"uote/x", "\"/opt/q\\\\\"uote/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
    };
    for (const auto& [program, expected] : cases) EXPECT_EQ(idle::execArgument(program), expected);
    const std::string entry = idle::autostartEntry("/opt/my apps/glimmora-idle");
    // The line breaks on both sides pin the whole Exec line, and --autostart stands outside the
    // quotes so that it remains a separate argument.
    EXPECT_NE(entry.find("\nExec=\"/opt/my apps/glimmora-idle\" --autostart\n"), std::string::npos)
        << entry;
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\nType=Application\n"));
}

TEST(IdleStatusReport, SaysWhenTheShowStartsInEachState) {
    using std::chrono::milliseconds;
    // A fixed time in milliseconds, so the remaining time in the "since" row does not depend on
    // the real clock.
    const long long now = 1'000'000;
    struct Row {
        idle::StateLines state;
        std::optional<milliseconds> idle;
        // Only the beginning of the sentence, as the check uses starts_with.
        std::string expected;
    };
    // Idle for 12000 of 300000 ms leaves 288000 ms, or 4 min 48 s. While restarting, the time
    // since the state began counts instead: 5000 - 2000 leaves 3 s. An inhibitor wins over the
    // countdown, both as a state of its own and as a line beside "waiting".
    const Row rows[] = {
        {{}, std::nullopt, "never: no watcher runs"},
        {{{"state", "showing"}, {"show-pid", "42"}}, std::nullopt, "running now (pid 42)"},
        {{{"state", "idle-inhibited"}, {"after-ms", "300000"}},
         milliseconds(400000),
         "held off by the inhibitors"},
        {{{"state", "waiting"}, {"after-ms", "300000"}, {"inhibitor", "vlc: video"}},
         milliseconds(1000),
         "held off by the inhibitors"},
        {{{"state", "waiting"}, {"after-ms", "300000"}},
         milliseconds(12000),
         "in 4 min 48 s unless there is input (idle for 12 s)"},
        {{{"state", "waiting"}, {"after-ms", "90000"}}, std::nullopt, "after 1 min 30 s without"},
        {{{"state", "idle-restarting"},
          {"after-ms", "5000"},
          {"since", std::to_string(now - 2000)}},
         std::nullopt,
         "in 3 s unless there is input"},
    };
    for (const Row& row : rows) {
        const std::string line = idle::whenShowStarts(row.state, row.idle, now);
        EXPECT_TRUE(line.starts_with(row.expected)) << line;
    }
    // 3723 seconds split into 3600 + 120 + 3.
    EXPECT_EQ(idle::describeDuration(milliseconds(3'723'000)), "1 h 2 min 3 s");
    // Zero still yields a unit, not an empty text.
    EXPECT_EQ(idle::describeDuration(milliseconds(0)), "0 s");
}

// The settings file --enable writes, as the login's watcher reads it back: a
// delay the command line would refuse makes the file wrong, as a missing
// saver does.
TEST(IdleEnabledSettings, ReadsWhatTheCommandLineWouldTake) {
    struct Case {
        const char* text;
        std::optional<long long> afterSeconds;  // nothing: the file is wrong
    };
    // Windows line ends are accepted, so the carriage return must not stay in the path or the
    // number. The largest signed 64-bit value has to be refused as too long without overflowing on
    // the way.
    const Case cases[] = {
        {"# Written by glimmora-idle --enable\nSaver=/s\nAfterSeconds=300\n", 300},
        {"Saver=/s\r\nAfterSeconds=86400\r\n", 86400},
        {"Saver=/s\nAfterSeconds=86401\n", std::nullopt},
        {"Saver=/s\nAfterSeconds=3000000\n", std::nullopt},
        {"Saver=/s\nAfterSeconds=9223372036854775807\n", std::nullopt},
        {"Saver=/s\nAfterSeconds=0\n", std::nullopt},
        {"AfterSeconds=300\n", std::nullopt},
    };
    TempDir dir;
    // Set before settingsFilePath is asked, so that the test writes below its own directory and
    // not into the user's settings.
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    // An ofstream creates the file but not its directory; without this the writes below would fail
    // silently.
    std::filesystem::create_directories(dir.file("Glimmora"));
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read back.
        std::ofstream(idle::settingsFilePath(), std::ios::trunc) << c.text;
        const std::optional<idle::EnabledSettings> read = idle::readEnabledSettings();
        ASSERT_EQ(read.has_value(), c.afterSeconds.has_value()) << c.text;
        if (!read) continue;
        EXPECT_EQ(read->saverFile, "/s") << c.text;
        EXPECT_EQ(read->after.count(), *c.afterSeconds) << c.text;
    }
    // Later tests in the same process would otherwise still be pointed at this test's directory.
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace glimmora::test
