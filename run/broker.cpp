/*
 * Runs a small request loop in a forked child and gives the parent a blocking way to ask it for
 * actions. startRunBroker makes the socket pair and forks; the child stays in serveBrokerRequests,
 * where each datagram is decoded, checked against the facts copied at the fork, acted on and
 * answered. The parent's RunBroker sends one request and waits for its one reply, and the
 * wallpaper and link classes are thin callers of it. Closing the parent's socket is what ends the
 * loop and lets the child clean up.
 */
#include "run/broker.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include "desktop/command_wallpapers.h"
#include "desktop/links.h"

extern char** environ;

namespace glimmora {

namespace {

// Not owned here: whoever calls setRunBroker keeps the object alive while callers may still use
// it.
RunBroker* theRunBroker = nullptr;

BrokerReply refused(std::string reason) {
    return {false, std::move(reason)};
}

BrokerReply setWallpaper(const std::string& style, const BrokerFacts& facts,
                         CommandRunner& runner) {
    // Compared as whole strings, so "", "0" or "01" is refused before any desktop command runs.
    if (style != "1" && style != "2") return refused("no such wallpaper style");
    const std::unique_ptr<DesktopWallpaper> desktop = commandWallpaperFor(facts.desktop, runner);
    if (!desktop) return refused("this desktop's wallpaper is set by the run itself");
    std::string error;
    if (!desktop->apply(facts.wallpaperFile, WallpaperStyle(style == "1" ? 1 : 2), &error))
        return {false, error};
    return {true, {}};
}

// The address a link opens as, or nothing when the link rules refuse it.
BrokerReply openAddress(const std::string& link, const BrokerFacts& facts,
                        const ProgramLauncher& launch) {
    // Both sides of the comparison go through webAddressToOpen, and what is launched is its
    // result, not the text of the request. An own link that yields nothing cannot match, since
    // address holds a value by then.
    const std::optional<std::string> address = webAddressToOpen(link);
    if (!address) return refused("not a web address");
    // The same link as the saver's own, completed or not.
    const bool saversOwn = std::any_of(
        facts.links.begin(), facts.links.end(),
        [&](const std::string& own) { return !own.empty() && webAddressToOpen(own) == address; });
    if (!saversOwn) return refused("not a link of this saver");
    if (!launch({"xdg-open", *address})) return refused("xdg-open could not be started");
    return {true, {}};
}

BrokerReply openDocument(const std::string& path, const BrokerFacts& facts,
                         const ProgramLauncher& launch) {
    struct stat status = {};
    // The path must equal a listed one character for character; another spelling of the same file
    // is refused. The list is searched first, so stat never touches a path that is not on it.
    if (std::find(facts.documents.begin(), facts.documents.end(), path) == facts.documents.end() ||
        stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return refused("not the player's documentation");
    if (!launch({"xdg-open", path})) return refused("xdg-open could not be started");
    return {true, {}};
}

BrokerReply startAgain(const std::string& argument, const BrokerFacts& facts,
                       const ProgramLauncher& launch) {
    if (!argument.empty() || facts.startAgain.empty()) return refused("this run does not restart");
    if (!launch(facts.startAgain)) return refused("the show could not be started again");
    return {true, {}};
}

// The children started detached are reaped as they end.
void reapEndedChildren() {
    // WNOHANG makes waitpid return 0 while children still run, and it returns -1 when there are
    // none; either ends the loop without blocking.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

}  // namespace

BrokerReply answerBrokerRequest(const BrokerRequest& request, const BrokerFacts& facts,
                                CommandRunner& runner, const ProgramLauncher& launch) {
    switch (request.kind) {
        case BrokerRequestKind::SetWallpaper:
            return setWallpaper(request.argument, facts, runner);
        case BrokerRequestKind::OpenAddress:
            return openAddress(request.argument, facts, launch);
        case BrokerRequestKind::OpenDocument:
            return openDocument(request.argument, facts, launch);
        case BrokerRequestKind::StartAgain:
            return startAgain(request.argument, facts, launch);
    }
    return refused("unknown request");
}

void serveBrokerRequests(int socket, const BrokerFacts& facts, CommandRunner& runner,
                         const ProgramLauncher& launch) {
    std::vector<uint8_t> message(kBrokerMessageLimit);
    for (;;) {
        // MSG_TRUNC makes recv report the datagram's real length even when it did not fit. A
        // 5000-byte message gives n = 5000, above the 4097-byte buffer, and is answered as
        // malformed instead of being decoded from its cut-off start.
        const ssize_t n = recv(socket, message.data(), message.size(), MSG_TRUNC);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the run has ended
        std::optional<BrokerRequest> request;
        if (size_t(n) <= message.size())
            request = decodeBrokerRequest(std::span(message.data(), size_t(n)));
        // A malformed message is answered too, because the asking side blocks until a reply comes.
        const BrokerReply reply = request ? answerBrokerRequest(*request, facts, runner, launch)
                                          : refused("malformed request");
        const std::vector<uint8_t> answer = encodeBrokerReply(reply);
        // Without MSG_NOSIGNAL, a run that is already gone would raise SIGPIPE here and end the
        // broker before it removes the run's folder.
        if (send(socket, answer.data(), answer.size(), MSG_NOSIGNAL) < 0) return;
        reapEndedChildren();
    }
}

bool launchDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // These pointers borrow the strings of arguments, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // True says only that the program was started; its exit status is discarded later by
    // reapEndedChildren.
    return spawned == 0;
}

RunBroker::~RunBroker() {
    close(socket_);
}

// Replies carry nothing that ties them to a request, so calls must not overlap: each reply is
// taken as the answer to the request just sent.
bool RunBroker::ask(const BrokerRequest& request, std::string* reason) {
    const std::vector<uint8_t> message = encodeBrokerRequest(request);
    if (message.size() > kBrokerMessageLimit) {
        if (reason) *reason = "the request is too long";
        return false;
    }
    if (send(socket_, message.data(), message.size(), MSG_NOSIGNAL) < 0) {
        if (reason) *reason = "the broker has ended";
        return false;
    }
    std::vector<uint8_t> answer(kBrokerMessageLimit);
    ssize_t n;
    do {
        n = recv(socket_, answer.data(), answer.size(), 0);
    } while (n < 0 && errno == EINTR);
    // A closed socket (0) or a failed recv (-1) becomes an empty span, so a negative n is never
    // turned into a huge length.
    const BrokerReply reply =
        decodeBrokerReply(std::span(answer.data(), n > 0 ? size_t(n) : size_t(0)));
    if (!reply.done && reason) *reason = reply.reason;
    return reply.done;
}

std::unique_ptr<RunBroker> startRunBroker(const BrokerFacts& facts, std::string* error) {
    int sockets[2];
    // SOCK_SEQPACKET keeps message boundaries, so one recv yields exactly one request or reply.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0) {
        *error = "no socket pair for the broker";
        return nullptr;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(sockets[0]);
        close(sockets[1]);
        *error = "the broker could not be started";
        return nullptr;
    }
    // The child must drop its copy of the run's end, or recv would never see that end close.
    if (pid == 0) {
        // The broker keeps its socket and the standard streams, nothing of the run.
        close(sockets[0]);
        // dup2 leaves the copy without close-on-exec, so the flag is set again to keep the socket
        // out of launched programs.
        if (dup2(sockets[1], 3) < 0 || fcntl(3, F_SETFD, FD_CLOEXEC) < 0) _exit(1);
        closefrom(4);
        // If SIGCHLD were inherited as ignored, the kernel would discard children's exit statuses
        // and waitpid could not collect them.
        signal(SIGCHLD, SIG_DFL);
        ProcessCommandRunner runner;
        serveBrokerRequests(3, facts, runner, launchDetached);
        // The run has ended: what it extracted goes, also when it ended
        // without its shutdown. Its own end removes the folder when empty.
        if (!facts.runFolder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(facts.runFolder).lexically_normal(),
                                        ignored);
        }
        // _exit: the run's exit handlers (temporary folders, leak checks) are the run's.
        _exit(0);
    }
    // With this copy left open, a dead broker would go unnoticed and ask would wait forever.
    close(sockets[1]);
    return std::make_unique<RunBroker>(sockets[0]);
}

// The file name is ignored, as the broker uses the path in its facts; every style but Stretched is
// sent as "1".
bool BrokerWallpaper::apply(const std::string&, WallpaperStyle style, std::string* error) {
    return broker_.ask(
        {BrokerRequestKind::SetWallpaper, style == WallpaperStyle::Stretched ? "2" : "1"}, error);
}

// Blocks until the broker answers; a refusal is dropped, as this interface returns nothing.
void BrokerLinkOpener::openAddress(const std::string& address) {
    broker_.ask({BrokerRequestKind::OpenAddress, address});
}

void BrokerLinkOpener::openDocument(const std::string& path) {
    broker_.ask({BrokerRequestKind::OpenDocument, path});
}

RunBroker* runBroker() {
    return theRunBroker;
}

void setRunBroker(RunBroker* broker) {
    theRunBroker = broker;
}

}  // namespace glimmora
