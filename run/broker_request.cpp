#include "run/broker_request.h"

#include <algorithm>

namespace glimmora {

namespace {

constexpr BrokerRequestKind kKinds[] = {
    BrokerRequestKind::SetWallpaper, BrokerRequestKind::OpenAddress,
    BrokerRequestKind::OpenDocument, BrokerRequestKind::StartAgain};

}  // namespace

std::vector<uint8_t> encodeBrokerRequest(const BrokerRequest& request) {
    std::vector<uint8_t> message{uint8_t(request.kind)};
    message.insert(message.end(), request.argument.begin(), request.argument.end());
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
    std::vector<uint8_t> message{uint8_t(reply.done ? 1 : 0)};
    const size_t length = std::min(reply.reason.size(), kBrokerArgumentLimit);
    message.insert(message.end(), reply.reason.begin(), reply.reason.begin() + long(length));
    return message;
}

BrokerReply decodeBrokerReply(std::span<const uint8_t> message) {
    if (message.empty()) return {false, "no answer from the broker"};
    return {message[0] == 1, std::string(message.begin() + 1, message.end())};
}

}  // namespace glimmora
