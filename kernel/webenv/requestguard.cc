// The request guard.
#include "webenv/requestguard.h"

#include <random>

namespace omnetpp {
namespace webenv {

RequestGuard::RequestGuard(std::string token, int port) : token(std::move(token)), port(port) {}

bool RequestGuard::isOwnHost(const std::string& host) const
{
    std::string suffix = ":" + std::to_string(port);
    return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

// Compares every character, so that the time taken tells nothing of how
// much of a guess was right.
bool RequestGuard::hasToken(const std::string& path) const
{
    std::string prefix = "/" + token + "/";
    if (path.size() < prefix.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < prefix.size(); i++)
        difference |= static_cast<unsigned char>(path[i] ^ prefix[i]);
    return difference == 0;
}

Verdict RequestGuard::check(const RequestFacts& request) const
{
    if (!request.host || !isOwnHost(*request.host))
        return Verdict::BadHost;
    if (request.origin && !(request.origin->rfind("http://", 0) == 0 && isOwnHost(request.origin->substr(7))))
        return Verdict::BadOrigin;
    if (request.fetchSite && *request.fetchSite != "same-origin" && *request.fetchSite != "none")
        return Verdict::BadOrigin;
    if (!hasToken(request.path))
        return Verdict::BadToken;
    return Verdict::Allowed;
}

std::string RequestGuard::localPath(const std::string& path) const { return path.substr(token.size() + 2); }

std::string newToken()
{
    std::random_device device;
    std::string token;
    const char *digits = "0123456789abcdef";
    for (int i = 0; i < 32; i++) {
        unsigned int byte = device() & 0xff;
        token += digits[byte >> 4];
        token += digits[byte & 0xf];
    }
    return token;
}

}  // namespace webenv
}  // namespace omnetpp
