// The web server as a client meets it: connections that send nothing or
// half a request, streams held open, and commands with arguments it cannot
// use, on the small service layer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "servedrun.h"
#include "servicelayer.h"

using namespace omnetpp;
using namespace omnetpp::webenv;

namespace {

// A connection to the server that sends `text` and then waits.
class RawConnection
{
  public:
    RawConnection(int port, const std::string& text) : fd_(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
                     send(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // The first line of the answer, waiting up to two seconds for it.
    std::string statusLine()
    {
        timeval timeout{2, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string text;
        char c;
        while (text.find("\r\n") == std::string::npos && recv(fd_, &c, 1, 0) == 1)
            text += c;
        return text.substr(0, text.find("\r\n"));
    }

  private:
    int fd_;
    bool connected_ = false;
};

class Server : public ::testing::Test
{
  protected:
    ServedRun served;
    int port = served.port();
    std::string prefix = served.prefix();  // "/<token>/"

    std::unique_ptr<httplib::Client> client()
    {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_connection_timeout(2);
        c->set_read_timeout(2);
        return c;
    }
    std::string request(const std::string& method, const std::string& path) const
    {
        return method + " " + prefix + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    }
};

// A request still gets its answer, within the client's two seconds, while
// many connections hold on to half a request or to nothing at all.
TEST_F(Server, AnswersWhileConnectionsSendNothingOrHalfARequest)
{
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 48; i++)
        idle.push_back(std::make_unique<RawConnection>(port, i % 2 ? request("GET", "api/status") : std::string()));
    for (auto& c : idle)
        ASSERT_TRUE(c->connected());
    auto answer = client()->Get((prefix + "api/status").c_str());
    ASSERT_TRUE(answer) << "no answer: " << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
}

// Pages share one stream; beyond a few more, further streams are refused
// rather than let them take the workers that answer requests.
TEST_F(Server, RefusesStreamsBeyondItsLimitAndStillAnswers)
{
    std::vector<std::unique_ptr<RawConnection>> streams;
    for (int i = 0; i < 16; i++) {
        streams.push_back(std::make_unique<RawConnection>(port, request("GET", "api/stream") + "\r\n"));
        ASSERT_EQ(streams.back()->statusLine(), "HTTP/1.1 200 OK") << "stream " << i;
    }
    RawConnection refused(port, request("GET", "api/stream") + "\r\n");
    EXPECT_EQ(refused.statusLine(), "HTTP/1.1 503 Service Unavailable");
    auto answer = client()->Get((prefix + "api/status").c_str());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

// A request and what its answer must be: the status and a part of the body.
struct Exchange
{
    const char *name;
    const char *method;
    const char *path;
    const char *body;
    const char *contentType;
    int status;
    const char *answerPart;
};

// Sends the requests one after the other.
void expectAnswers(httplib::Client& c, const std::string& prefix, const std::vector<Exchange>& exchanges)
{
    for (const Exchange& e : exchanges) {
        std::string path = prefix + e.path;
        auto answer = std::string(e.method) == "POST" ? c.Post(path.c_str(), e.body, e.contentType) : c.Get(path.c_str());
        ASSERT_TRUE(answer) << e.name;
        EXPECT_EQ(answer->status, e.status) << e.name << ": " << answer->body;
        EXPECT_NE(answer->body.find(e.answerPart), std::string::npos) << e.name << ": " << answer->body;
    }
}

TEST_F(Server, RefusesCommandsItCannotReadWithAMessage)
{
    auto c = client();
    expectAnswers(*c, prefix,
                  {
                      {"JsonBody", "POST", "api/run", "{\"mode\": \"fast\"", "application/json", 400, "must be form fields"},
                      {"UnknownMode", "POST", "api/run", "mode=warp", "application/x-www-form-urlencoded", 400, "unknown mode: warp"},
                      {"NoMode", "POST", "api/run", "", "application/x-www-form-urlencoded", 400, "the mode is missing"},
                      {"BadModuleId", "GET", "api/network?module=x", nullptr, nullptr, 400, "not a module id: x"},
                      {"NoSuchModule", "GET", "api/network?module=99999", nullptr, nullptr, 404, "no such module"},
                      {"FindsNothing", "GET", "api/find?path=nowhere", nullptr, nullptr, 404, "no module matches nowhere"},
                  });
    auto status = c->Get((prefix + "api/status").c_str());
    ASSERT_TRUE(status);
    EXPECT_NE(status->body.find("\"state\":\"stopped\""), std::string::npos) << "no refused command started the run: " << status->body;
}

// Find reaches modules at any depth and names the module whose inside shows them.
TEST_F(Server, FindsModulesByPathAndTheirView)
{
    auto c = client();
    auto exact = c->Get((prefix + "api/find?path=Net.leaf%5B1%5D").c_str());
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->status, 200);
    EXPECT_NE(exact->body.find("\"path\":\"Net.leaf[1]\",\"view\":" + std::to_string(served.simulation().getSystemModule()->getId())),
              std::string::npos)
        << exact->body;
    auto part = c->Get((prefix + "api/find?path=ae%5B").c_str());
    ASSERT_TRUE(part);
    EXPECT_NE(part->body.find("\"path\":\"Net.ae[0]\""), std::string::npos) << part->body;
}

// Mistaken choices are refused with a message and change nothing; a run
// that fails to build leaves none, which requests that need one are told,
// until a run is set up; a restart goes back to event #0. A run begins
// without discovery queries.
TEST(ServerSetUp, SetsUpRunsAndExplainsWhatItCannotSetUp)
{
    const char *FORM = "application/x-www-form-urlencoded";
    ServedRun served("", serviceLayerChoicesIni());
    httplib::Client c("127.0.0.1", served.port());
    c.set_read_timeout(10);
    expectAnswers(
        c, served.prefix(),
        {
            {"Choices", "GET", "api/configs", nullptr, nullptr, 200,
             R"({"name":"Hops","description":"The query's hop count","runCount":3})"},
            {"LastRun", "GET", "api/runs?config=Hops&from=2", nullptr, nullptr, 200,
             R"({"config":"Hops","runCount":3,"from":2,"runs":[{"run":2,"variables":"$hops=6, $repetition=0"}]})"},
            {"RunsOfNoConfiguration", "GET", "api/runs?config=Nope&from=0", nullptr, nullptr, 400, "there is no configuration Nope"},
            {"RunsFromNowhere", "GET", "api/runs?config=Hops&from=-1", nullptr, nullptr, 400, "not a run number: -1"},
            {"UnknownConfiguration", "POST", "api/setup", "config=Nope&run=0", FORM, 400, "there is no configuration Nope"},
            {"RunBeyondTheLast", "POST", "api/setup", "config=Hops&run=3", FORM, 400,
             "configuration Hops has 3 runs (run numbers 0 to 2), not a run 3"},
            {"RunNotANumber", "POST", "api/setup", "config=Hops&run=x", FORM, 400, "not a run number: x"},
            {"NoConfiguration", "POST", "api/setup", "run=0", FORM, 400, "the configuration to set up is missing"},
            {"NeitherYesNorNo", "POST", "api/setup", "config=Hops&run=0&conclude=maybe", FORM, 400, "conclude is yes or no, not maybe"},
            {"StillTheFirstRun", "GET", "api/status", nullptr, nullptr, 200, R"("state":"stopped","n":0,"config":"General","run":0)"},
            {"AnotherRun", "POST", "api/setup", "config=Hops&run=2", FORM, 200, R"("state":"stopped","n":0,"config":"Hops","run":2)"},
            {"NetworkThatDoesNotExist", "POST", "api/setup", "config=Missing&run=0", FORM, 422, "setting up run 0 of Missing failed: "},
            {"NoNetworkToShow", "GET", "api/network", nullptr, nullptr, 409, "no run is set up (setting up run 0 of Missing failed: "},
            {"NoRunToStep", "POST", "api/step", "", FORM, 409, "no run is set up"},
            {"NoRunSetUp", "GET", "api/status", nullptr, nullptr, 200, R"("state":"none","n":0,"config":"Missing","run":0)"},
            {"RestartFailsAgain", "POST", "api/restart", "", FORM, 422, "setting up run 0 of Missing failed: "},
            {"BackToGeneral", "POST", "api/setup", "config=General&run=0", FORM, 200,
             R"("state":"stopped","n":0,"config":"General","run":0)"},
            {"Step", "POST", "api/step", "", FORM, 200, R"("state":"step")"},
            {"RestartNotConcluding", "POST", "api/restart", "conclude=no", FORM, 200,
             R"("state":"stopped","n":0,"config":"General","run":0)"},
            {"NetworkShownAgain", "GET", "api/network", nullptr, nullptr, 200, R"("network":"Net")"},
            {"NoQueriesYet", "GET", "api/queries", nullptr, nullptr, 200, R"({"queries":[],"dropped":0})"},
            {"NoSuchQuery", "GET", "api/query?index=0", nullptr, nullptr, 404, "the query is no longer kept"},
            {"NotAQueryNumber", "GET", "api/query?index=first", nullptr, nullptr, 400, "not a query number: first"},
        });
}

}  // namespace
