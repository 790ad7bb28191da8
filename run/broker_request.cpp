/*
 * Packs requests and replies into byte messages and unpacks them. Encoding a request copies it
 * unchecked; the kind, length and NUL checks all sit in decodeBrokerRequest. Replies are cut to
 * fit when encoded.
 */
#include "run/broker_request.h"

#include <algorithm>

namespace glimmora {

namespace {

// Decoding accepts only the kinds listed here, so a new enumerator needs an entry too, or its
// requests are turned away.
constexpr BrokerRequestKind kKinds[] = {
    BrokerRequestKind::SetWallpaper, BrokerRequestKind::OpenAddress,
    BrokerRequestKind::OpenDocument, BrokerRequestKind::StartAgain};

}  // namespace

std::vector<uint8_t> encodeBrokerRequest(const BrokerRequest& request) {
    std::vector<uint8_t> message(1 + request.argument.size());
    message[0] = uint8_t(request.kind);
    std::copy(request.argument.begin(), request.argument.end(), message.begin() + 1);
    return message;
}

std::optional<BrokerRequest> decodeBrokerRequest(std::span<const uint8_t> message) {
    if (message.empty() || message.size() > kBrokerMessageLimit) return std::nullopt;
    const auto kind = BrokerRequestKind(message[0]);
    if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
        return std::nullopt;
    const std::span<const uint8_t> argument = message.subspan(1);
    if (std::find(argument.begin(), argument.end(), uint8_t(0)) != argument.end())
        return std::nullopt;
    return BrokerRequest{kind, std::string(argument.begin(), argument.end())};
}

std::vector<uint8_t> encodeBrokerReply(const BrokerReply& reply) {
    // A longer reason is cut: 5000 bytes become a 4097-byte message, the limit.
    const size_t length = std::min(reply.reason.size(), kBrokerArgumentLimit);
    std::vector<uint8_t> message(1 + length);
    message[0] = uint8_t(reply.done ? 1 : 0);
    std::copy_n(reply.reason.begin(), length, message.begin() + 1);
    return message;
}

BrokerReply decodeBrokerReply(std::span<const uint8_t> message) {
    if (message.empty()) return {false, "no answer from the broker"};
    // A first byte other than 1 counts as not done; a one-byte message gives an empty reason.
    return {message[0] == 1, std::string(message.begin() + 1, message.end())};
}

}  // namespace glimmora
