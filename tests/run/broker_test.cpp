// The broker of a restricted run does only what it was told at start: each
// request names one fixed action, and what the request carries is checked
// against the broker's own facts before anything is started. Requests are
// sent as the restricted run would, over a socket pair, including ones no
// honest run sends.

#include "run/broker.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace glimmora::test {
namespace {

using Arguments = std::vector<std::string>;

struct RecordingRunner final : CommandRunner {
    CommandOutcome run(const Arguments& arguments) override {
        commands.push_back(arguments);
        return {0, {}};
    }
    std::vector<Arguments> commands;
};

// A broker serving one end of a socket pair on a thread of the test, with
// its commands and launches written down.
class BrokerOverSocket : public ::testing::Test {
  protected:
    void SetUp() override {
        facts_.wallpaperFile = "/home/user/.local/share/glimmora/Screen Saver Wallpaper.bmp";
        facts_.desktop = DesktopKind::Gnome;
        facts_.links = {"www.example.org/exit", "https://example.org/banner", ""};
        facts_.documents = {readme_.file("README.md")};
        facts_.startAgain = {"/usr/lib/glimmora/glimmora-demo"};
        FILE* document = std::fopen(facts_.documents[0].c_str(), "w");
        ASSERT_NE(document, nullptr);
        std::fclose(document);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets_), 0);
        broker_ = std::thread([this] {
            serveBrokerRequests(sockets_[1], facts_, runner_, [this](const Arguments& arguments) {
                launched_.push_back(arguments);
                return true;
            });
        });
    }
    void TearDown() override {
        if (!broker_.joinable()) return;
        close(sockets_[0]);
        broker_.join();
        close(sockets_[1]);
    }

    // Sends a raw datagram and returns the broker's answer.
    BrokerReply send(const std::vector<uint8_t>& message) {
        EXPECT_EQ(::send(sockets_[0], message.data(), message.size(), 0), ssize_t(message.size()));
        std::vector<uint8_t> answer(kBrokerMessageLimit);
        const ssize_t n = recv(sockets_[0], answer.data(), answer.size(), 0);
        EXPECT_GT(n, 0);
        return decodeBrokerReply(std::span(answer.data(), n > 0 ? size_t(n) : 0));
    }
    BrokerReply ask(BrokerRequestKind kind, const std::string& argument) {
        return send(encodeBrokerRequest({kind, argument}));
    }

    TempDir readme_;
    BrokerFacts facts_;
    RecordingRunner runner_;
    std::vector<Arguments> launched_;
    int sockets_[2] = {-1, -1};
    std::thread broker_;
};

struct RefusedCase {
    const char* name;
    BrokerRequestKind kind;
    std::string argument;
};

// Nothing is started for any of these, and the broker answers the next request.
TEST_F(BrokerOverSocket, RefusesWhatTheRunWasNotGivenAndServesOn) {
    const RefusedCase cases[] = {
        {"javascript", BrokerRequestKind::OpenAddress, "javascript:alert(1)"},
        {"file scheme", BrokerRequestKind::OpenAddress, "file:///etc/passwd"},
        {"a program", BrokerRequestKind::OpenAddress, "/usr/bin/xterm"},
        {"a web address not of this saver", BrokerRequestKind::OpenAddress,
         "https://attacker.example/?stolen=1"},
        {"a link of the saver with more after it", BrokerRequestKind::OpenAddress,
         "https://example.org/banner/../x"},
        {"an option for xdg-open", BrokerRequestKind::OpenAddress, "--help"},
        {"another document", BrokerRequestKind::OpenDocument, "/etc/passwd"},
        {"a wallpaper style that is none", BrokerRequestKind::SetWallpaper, "3"},
        {"a wallpaper path", BrokerRequestKind::SetWallpaper, "/home/user/.bashrc"},
        {"a program to start again", BrokerRequestKind::StartAgain, "/bin/sh"},
    };
    for (const RefusedCase& c : cases) {
        const BrokerReply reply = ask(c.kind, c.argument);
        EXPECT_FALSE(reply.done) << c.name;
        EXPECT_FALSE(reply.reason.empty()) << c.name;
    }
    EXPECT_TRUE(launched_.empty());
    EXPECT_TRUE(runner_.commands.empty());
    // Still serving.
    EXPECT_TRUE(ask(BrokerRequestKind::OpenAddress, "https://example.org/banner").done);
}

TEST_F(BrokerOverSocket, RefusesMalformedDatagrams) {
    std::vector<uint8_t> withNul =
        encodeBrokerRequest({BrokerRequestKind::OpenAddress, "https://example.org/banner"});
    withNul.push_back(0);
    std::vector<uint8_t> tooLong(kBrokerMessageLimit + 100, 'a');
    tooLong[0] = uint8_t(BrokerRequestKind::OpenAddress);
    for (const std::vector<uint8_t>& message :
         {std::vector<uint8_t>{9, 'x'}, std::vector<uint8_t>{0}, withNul, tooLong})
        EXPECT_FALSE(send(message).done) << message.size() << " bytes";
    EXPECT_TRUE(launched_.empty());
}

TEST_F(BrokerOverSocket, OpensTheSaversOwnLinksAsTheLinkRulesCompleteThem) {
    EXPECT_TRUE(ask(BrokerRequestKind::OpenAddress, "www.example.org/exit").done);
    // The completed form the About window shows opens too.
    EXPECT_TRUE(ask(BrokerRequestKind::OpenAddress, "http://www.example.org/exit").done);
    EXPECT_TRUE(ask(BrokerRequestKind::OpenDocument, facts_.documents[0]).done);
    EXPECT_EQ(launched_, (std::vector<Arguments>{{"xdg-open", "http://www.example.org/exit"},
                                                 {"xdg-open", "http://www.example.org/exit"},
                                                 {"xdg-open", facts_.documents[0]}}));
}

// The wallpaper commands name the broker's own file, whatever the run holds.
TEST_F(BrokerOverSocket, SetsTheDesktopsWallpaperToItsOwnFile) {
    EXPECT_TRUE(ask(BrokerRequestKind::SetWallpaper, "2").done);
    ASSERT_GE(runner_.commands.size(), 2u);
    EXPECT_EQ(runner_.commands[0], (Arguments{"gsettings", "set", "org.gnome.desktop.background",
                                              "picture-options", "stretched"}));
    EXPECT_EQ(
        runner_.commands[1],
        (Arguments{"gsettings", "set", "org.gnome.desktop.background", "picture-uri",
                   "file:///home/user/.local/share/glimmora/Screen%20Saver%20Wallpaper.bmp"}));
}

TEST_F(BrokerOverSocket, StartsTheShowAgainOnlyWithItsOwnCommandLine) {
    EXPECT_TRUE(ask(BrokerRequestKind::StartAgain, "").done);
    EXPECT_EQ(launched_, std::vector<Arguments>{facts_.startAgain});
}

struct FactsCase {
    const char* name;
    BrokerRequestKind kind;
    const char* argument;
    BrokerFacts facts;
};

// What a run of another kind was not given, its broker refuses.
TEST(Broker, RefusesActionsTheRunWasNotGiven) {
    BrokerFacts bareX;
    bareX.desktop = DesktopKind::BareX;
    const std::vector<FactsCase> cases = {
        {"a display mode does not start again", BrokerRequestKind::StartAgain, "", {}},
        {"the root window is the run's own", BrokerRequestKind::SetWallpaper, "1", bareX},
        {"a saver without links", BrokerRequestKind::OpenAddress, "https://example.org/", {}},
        {"no documentation installed", BrokerRequestKind::OpenDocument, "", {}},
    };
    for (const FactsCase& c : cases) {
        RecordingRunner runner;
        bool launched = false;
        const BrokerReply reply =
            answerBrokerRequest({c.kind, c.argument}, c.facts, runner, [&](const Arguments&) {
                launched = true;
                return true;
            });
        EXPECT_FALSE(reply.done) << c.name;
        EXPECT_FALSE(launched) << c.name;
        EXPECT_TRUE(runner.commands.empty()) << c.name;
    }
}

// The run's side: a broker that has ended answers nothing, and the run goes on.
TEST(RunBroker, ABrokerThatEndedIsAFailedRequest) {
    int sockets[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets), 0);
    close(sockets[1]);
    RunBroker broker(sockets[0]);
    std::string reason;
    EXPECT_FALSE(broker.ask({BrokerRequestKind::StartAgain, ""}, &reason));
    EXPECT_FALSE(reason.empty());
}

// The forked broker removes the run folder it was told of, with what is
// still in it, once the run's end of the socket has closed (the run ended or
// died); what lies beside the folder stays.
TEST(RunBroker, RemovesTheRunFolderWhenTheRunHasEnded) {
    TempDir dir;
    const std::string folder = dir.file("run-1");
    std::filesystem::create_directory(folder);
    writeBytes(folder + "/SSSND.wav", {1, 2, 3});
    writeBytes(dir.file("beside"), {4});
    BrokerFacts facts;
    facts.runFolder = folder + "/";
    std::string error;
    std::unique_ptr<RunBroker> broker = startRunBroker(facts, &error);
    ASSERT_TRUE(broker) << error;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(std::filesystem::exists(folder + "/SSSND.wav")) << "removed while the run lives";
    broker.reset();
    EXPECT_TRUE(
        waitUntil([&] { return !std::filesystem::exists(folder); }, std::chrono::seconds(10)));
    EXPECT_TRUE(std::filesystem::exists(dir.file("beside")));
}

}  // namespace
}  // namespace glimmora::test
