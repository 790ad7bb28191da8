#pragma once
// The broker of a restricted run: a small process forked at start, before the
// run restricts itself, that does the few things the restricted run may not do
// itself (start other programs, change settings of the desktop) when the run
// asks for them. It knows at start everything an action may touch (the
// wallpaper file, the saver's own links, the program to start again, the
// installed documentation) and takes from a request only which of those
// actions to do, checking its argument against that. It ends when the run
// closes its end of the socket (ends or dies), and removes the run's folder of
// extracted files then: a run that ends inside the toolkit (its X server or
// Wayland compositor gone), crashes or is killed leaves its files there.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/command_runner.h"
#include "desktop/desktop_wallpaper.h"
#include "desktop/link_opener.h"
#include "run/broker_request.h"

namespace glimmora {

// What the broker is told at start; nothing of it comes from a request.
struct BrokerFacts {
    std::string wallpaperFile;  // the file F2 writes (desktop/wallpaper.h)
    DesktopKind desktop = DesktopKind::BareX;
    // The saver's links (exit link, exit banner's, website, configuration
    // banner's, the credit link's home page): only these may be opened.
    std::vector<std::string> links;
    std::vector<std::string> documents;  // the installed documentation's paths
    // The program and arguments of a fresh show; empty: the run may not start again.
    std::vector<std::string> startAgain;
    // The run's own folder of extracted files (package/temp_folder.h); empty: none.
    std::string runFolder;
};

// Starts a program detached from the broker (it is not waited for); false
// when it could not be started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

// The decision and the action for one request: runs the desktop's wallpaper
// commands through runner, opens links and documents with `xdg-open` and
// starts the show again through launch.
BrokerReply answerBrokerRequest(const BrokerRequest& request, const BrokerFacts& facts,
                                CommandRunner& runner, const ProgramLauncher& launch);

// Answers the requests that arrive on socket until the other end is closed.
void serveBrokerRequests(int socket, const BrokerFacts& facts, CommandRunner& runner,
                         const ProgramLauncher& launch);

// Starts a program in a session of its own, its input from /dev/null.
bool launchDetached(const std::vector<std::string>& arguments);

// The run's end of the broker's socket.
class RunBroker {
  public:
    explicit RunBroker(int socket) : socket_(socket) {}
    ~RunBroker();
    RunBroker(const RunBroker&) = delete;
    RunBroker& operator=(const RunBroker&) = delete;

    // Sends the request and waits for the answer; false with the reason when
    // the broker refused it or could not do it.
    bool ask(const BrokerRequest& request, std::string* reason = nullptr);

  private:
    int socket_;
};

// Forks the broker. Call while the process has one thread (a fork copies
// only the calling thread, and a lock another thread held stays locked in
// the child). Null, with the reason, when no broker could be started.
std::unique_ptr<RunBroker> startRunBroker(const BrokerFacts& facts, std::string* error);

// The desktop's wallpaper setting, through the broker (which writes no file:
// the run has written the wallpaper file, whose path the broker knows).
class BrokerWallpaper final : public DesktopWallpaper {
  public:
    explicit BrokerWallpaper(RunBroker& broker) : broker_(broker) {}
    bool apply(const std::string& file, WallpaperStyle style, std::string* error) override;

  private:
    RunBroker& broker_;
};

// Links and documents, opened by the broker.
class BrokerLinkOpener final : public LinkOpener {
  public:
    explicit BrokerLinkOpener(RunBroker& broker) : broker_(broker) {}
    void openAddress(const std::string& address) override;
    void openDocument(const std::string& path) override;

  private:
    RunBroker& broker_;
};

// The broker of this run, for the windows that open links and set the
// wallpaper; null when the run is not restricted. Set once at start.
RunBroker* runBroker();
void setRunBroker(RunBroker* broker);

}  // namespace glimmora
