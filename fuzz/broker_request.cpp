// Fuzzes the broker's side of a restricted run's requests: any datagram must
// decode to a request or to nothing, never crash; a decoded request encodes
// back to the same bytes, and answering it starts nothing but what the broker
// was told at start (the saver's own links, its documentation, the fresh show)
// and runs the wallpaper commands only for a known style.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "desktop/command_runner.h"
#include "desktop/links.h"
#include "fuzz/fuzz_files.h"
#include "run/broker.h"

using namespace glimmora;

namespace {

// Records the commands instead of running them; each one succeeds.
class RecordingRunner final : public CommandRunner {
  public:
    CommandOutcome run(const std::vector<std::string>& arguments) override {
        commands.push_back(arguments);
        return {0, {}};
    }
    std::vector<std::vector<std::string>> commands;
};

const BrokerFacts& brokerFacts() {
    static const BrokerFacts facts = [] {
        BrokerFacts f;
        f.wallpaperFile = fuzz::scratchFolder() + "/Screen Saver Wallpaper.bmp";
        f.desktop = DesktopKind::Gnome;
        f.links = {"www.glimmora.test/exit", "http://glimmora.test/", ""};
        const std::string document = fuzz::scratchFolder() + "/manual.html";
        static const uint8_t kPage[] = {'<', 'p', '>'};
        fuzz::writeInputFile(document, kPage, sizeof kPage);
        f.documents = {document};
        f.startAgain = {"/usr/bin/glimmora", "/s"};
        return f;
    }();
    return facts;
}

bool isAllowedLaunch(const std::vector<std::string>& launched, const BrokerFacts& facts) {
    if (launched == facts.startAgain) return true;
    if (launched.size() != 2 || launched[0] != "xdg-open") return false;
    for (const std::string& document : facts.documents)
        if (launched[1] == document) return true;
    for (const std::string& link : facts.links)
        if (!link.empty() && webAddressToOpen(link) == launched[1]) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> message(data, size);
    const std::optional<BrokerRequest> request = decodeBrokerRequest(message);
    decodeBrokerReply(message);
    if (!request) return 0;
    const std::vector<uint8_t> encoded = encodeBrokerRequest(*request);
    if (!std::equal(encoded.begin(), encoded.end(), message.begin(), message.end())) std::abort();

    const BrokerFacts& facts = brokerFacts();
    RecordingRunner runner;
    std::vector<std::vector<std::string>> launches;
    const ProgramLauncher launch = [&](const std::vector<std::string>& arguments) {
        launches.push_back(arguments);
        return true;
    };
    const BrokerReply reply = answerBrokerRequest(*request, facts, runner, launch);
    for (const auto& launched : launches)
        if (!isAllowedLaunch(launched, facts)) std::abort();
    const bool knownStyle = request->argument == "1" || request->argument == "2";
    if (!runner.commands.empty() &&
        (request->kind != BrokerRequestKind::SetWallpaper || !knownStyle))
        std::abort();
    // Done means something was done; refused says why (every launch succeeds here).
    if (reply.done && launches.empty() && runner.commands.empty()) std::abort();
    if (!reply.done && (reply.reason.empty() || !launches.empty())) std::abort();
    return 0;
}
