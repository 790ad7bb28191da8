#pragma once
// The requests a restricted run may send to its broker (run/broker.h), and
// their wire form. A request is one datagram of a SOCK_SEQPACKET socket pair:
// one byte naming the request, then its argument, at most
// kBrokerArgumentLimit bytes. Nothing in a request is a command line or a
// path the broker would follow as given: each kind stands for one fixed
// action, and its argument is checked against what the broker was told at
// start.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace glimmora {

enum class BrokerRequestKind : uint8_t {
    // Make the wallpaper file (the broker knows its path) the desktop's
    // wallpaper; argument "1" centred, "2" stretched.
    SetWallpaper = 1,
    // Open one of the saver's own links; argument: the link as the run has it.
    OpenAddress = 2,
    // Open the player's installed documentation; argument: its path.
    OpenDocument = 3,
    // Start the show again (a minimised show); no argument.
    StartAgain = 4,
};

inline constexpr size_t kBrokerArgumentLimit = 4096;
// A datagram: the kind byte and the argument.
inline constexpr size_t kBrokerMessageLimit = 1 + kBrokerArgumentLimit;

struct BrokerRequest {
    BrokerRequestKind kind = BrokerRequestKind::SetWallpaper;
    std::string argument;
    bool operator==(const BrokerRequest&) const = default;
};

std::vector<uint8_t> encodeBrokerRequest(const BrokerRequest& request);

// Nothing for an empty datagram, an unknown kind, an argument that is too
// long or holds a NUL byte.
std::optional<BrokerRequest> decodeBrokerRequest(std::span<const uint8_t> message);

// The answer: one byte, 1 done or 0 refused or failed, then a reason.
struct BrokerReply {
    bool done = false;
    std::string reason;
};

std::vector<uint8_t> encodeBrokerReply(const BrokerReply& reply);
BrokerReply decodeBrokerReply(std::span<const uint8_t> message);

}  // namespace glimmora
