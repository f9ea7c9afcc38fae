// Who may talk to the server: only the page it served, in the browser of
// the user who started the run. Every request must name the server by its
// own loopback address and port (so that a page of another site cannot
// reach it by rebinding a name of its own to the loopback address), must
// not come from a page of another origin, and must start its path with the
// run's secret token, which only the printed URL carries.
#ifndef OMNETPP_WEBENV_REQUESTGUARD_H
#define OMNETPP_WEBENV_REQUESTGUARD_H

#include <optional>
#include <string>

namespace omnetpp {
namespace webenv {

struct RequestFacts
{
    std::string path;
    std::optional<std::string> host;
    std::optional<std::string> origin;
    std::optional<std::string> fetchSite;  // Sec-Fetch-Site, sent by browsers
};

enum class Verdict { Allowed, BadHost, BadOrigin, BadToken };

class RequestGuard
{
  public:
    RequestGuard(std::string token, int port);

    Verdict check(const RequestFacts& request) const;
    // "/<token>/api/x" -> "api/x", for a request check() allowed.
    std::string localPath(const std::string& path) const;

  private:
    bool isOwnHost(const std::string& host) const;
    bool hasToken(const std::string& path) const;

    std::string token;
    int port;
};

// A fresh token: 32 random bytes from the system's generator, as hex.
std::string newToken();

}  // namespace webenv
}  // namespace omnetpp

#endif
