// The results view's routes as a client meets them: only the results
// folder's own result files, under the same access rules as every other
// route, with the reader's results, refusals and CSV export.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "analysis/resultexport.h"
#include "analysis/resultinputs.h"
#include "servedrun.h"

using namespace omnetpp;
using namespace omnetpp::webenv;
namespace fs = std::filesystem;

namespace {

const char *const SWEEP = R"(version 2
run Sweep-0-x
attr configname Sweep
attr runnumber 0
itervar maxHops 1

scalar Net.ae[3] resourcesFound:last 3
scalar Net.cse[0] queriesForwarded:count 1
statistic Net.ae[3] answerDelay:histogram
field count 3
field mean 0.002
field stddev 0.001
field min 0.001
field max 0.003
field sum 0.006
field sqrsum 0.000014
bin -inf 0
bin 0.001 2
bin 0.003 1
run Sweep-1-x
attr configname Sweep
attr runnumber 1
itervar maxHops 2

scalar Net.ae[3] resourcesFound:last 5
scalar "Net.cse[0]" "queries, forwarded" 2
)";

const char *const DELAYS = R"(version 2
run Sweep-0-x
attr configname Sweep

vector 0 Net.ae[3] "answer delay:vector" ETV
0	12	2.001	0.001
vector 1 Net.ae[4] "answer delay:vector" ETV
1	13	2.002	0.5
0	15	2.003	0.003
)";

// Two repetitions of one measurement and one of another.
const char *const REPEATED = R"(version 2
run Rep-0-x
attr configname Rep
itervar maxHops 1
itervar repetition 0

scalar Net.cse[0] queriesForwarded:count 1
scalar Net.cse[1] queriesForwarded:count 2
run Rep-1-x
attr configname Rep
itervar maxHops 1
itervar repetition 1

scalar Net.cse[0] queriesForwarded:count 2
scalar Net.cse[1] queriesForwarded:count 3
run Rep-2-x
attr configname Rep
itervar maxHops 2
itervar repetition 0

scalar Net.cse[0] queriesForwarded:count 4
scalar Net.ae[0] resourcesFound:last 7
)";

// The secret's value has more digits than a process id, so that finding it
// in an answer means the file was read, not that a temporary path was shown.
const char *const SECRET_VALUE = "271828182845";
const std::string SECRET = std::string("version 2\nrun Secret-0-x\n\nscalar Net.vault secret ") + SECRET_VALUE + "\n";

struct ExportFormCase
{
    const char *format;
    const char *contentType;
    const char *fileName;
};
const ExportFormCase EXPORT_FORM_CASES[] = {
    {"csv", "text/csv; charset=utf-8", "results.csv"},
    {"csv-wide", "text/csv; charset=utf-8", "results-wide.csv"},
    {"json", "application/json", "results.json"},
};

// A results folder (with a sub-folder, a link leading out of it, an index
// and a text file beside the result files) in a folder that holds a result
// file of its own that no request may read.
class ResultRoutes : public ::testing::Test
{
  protected:
    fs::path root = fs::temp_directory_path() / ("webenv-results-" + std::to_string(::getpid()));
    fs::path folder = root / "results";
    std::unique_ptr<ServedRun> served;
    std::string prefix;  // "/<token>/api/results/"

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    void SetUp() override
    {
        fs::remove_all(root);
        fs::create_directories(folder / "sub");
        write(folder / "Sweep.sca", SWEEP);
        write(folder / "truncated.sca", "version 2\nrun Sweep-9-x\n\nscalar Net.ae[3] resourcesFound:last 3\nscalar Net.cse[0] queries");
        write(folder / "Sweep.vci", "");
        write(folder / "delays.vec", DELAYS);
        write(folder / "repeated.sca", REPEATED);
        write(folder / "notes.txt", SECRET);
        write(folder / "sub" / "inner.sca", SECRET);
        write(root / "secret.sca", SECRET);
        fs::create_symlink(root / "secret.sca", folder / "link.sca");
        served = std::make_unique<ServedRun>(folder.string());
        prefix = served->prefix() + "api/results/";
    }
    void TearDown() override
    {
        served.reset();
        fs::remove_all(root);
    }

    // The timeout only keeps a hung server from hanging the test: a long list
    // under the sanitizers on a loaded machine took more than 10 s.
    static constexpr int READ_TIMEOUT_SECONDS = 60;
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {})
    {
        httplib::Client client("127.0.0.1", served->port());
        client.set_read_timeout(READ_TIMEOUT_SECONDS);
        return client.Get(path.c_str(), headers);
    }
    httplib::Result query(const std::string& arguments) { return get(prefix + "query?" + arguments); }
    httplib::Result post(const std::string& path, const std::string& body, const char *type = "text/plain")
    {
        httplib::Client client("127.0.0.1", served->port());
        client.set_read_timeout(READ_TIMEOUT_SECONDS);
        return client.Post(path.c_str(), body, type);
    }
};

TEST_F(ResultRoutes, ListsOnlyTheResultFilesOfTheFolderItself)
{
    auto answer = get(prefix + "files");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    std::string body = answer->body;
    EXPECT_NE(body.find("\"folder\":\"" + folder.string() + "\""), std::string::npos) << body;
    EXPECT_NE(body.find("{\"name\":\"Sweep.sca\",\"size\":" + std::to_string(fs::file_size(folder / "Sweep.sca"))), std::string::npos)
        << body;
    EXPECT_LT(body.find("Sweep.sca"), body.find("truncated.sca")) << "sorted by name: " << body;
    for (const char *absent : {"link.sca", "inner.sca", "Sweep.vci", "notes.txt", "secret"})
        EXPECT_EQ(body.find(absent), std::string::npos) << absent << " listed: " << body;
}

// Every name the folder does not list as one of its own files reaches
// nothing, however it is written, and reads nothing of what it names.
TEST_F(ResultRoutes, RefusesEveryFileItDidNotList)
{
    const std::string names[] = {
        "..%2Fsecret.sca",
        "..%2F..%2F" + fs::path(root).filename().string() + "%2Fsecret.sca",
        httplib::detail::encode_query_param((root / "secret.sca").string()),
        "link.sca",
        "sub%2Finner.sca",
        "sub%2F..%2FSweep.sca",
        ".%2FSweep.sca",
        "Sweep.vci",
        "notes.txt",
        "sweep.sca",
        "Sweep.sca%00.txt",
        "",
    };
    for (const std::string& encoded : names) {
        std::string name = httplib::detail::decode_url(encoded, false);
        for (const char *route : {"query", "export", "vector"}) {
            auto answer = get(prefix + route + "?file=" + encoded);
            ASSERT_TRUE(answer) << name;
            EXPECT_EQ(answer->status, 404) << route << " " << name << ": " << answer->body;
            EXPECT_NE(answer->body.find("holds no result file"), std::string::npos) << name << ": " << answer->body;
            EXPECT_EQ(answer->body.find(SECRET_VALUE), std::string::npos) << name << " read: " << answer->body;
        }
        // An empty line of a list is no name.
        for (const char *route : {"query", "summary", "export"}) {
            if (name.empty())
                continue;
            auto answer = post(prefix + route, "Sweep.sca\n" + name + "\n");
            ASSERT_TRUE(answer) << name;
            EXPECT_EQ(answer->status, 404) << route << " " << name << ": " << answer->body;
            EXPECT_NE(answer->body.find("holds no result file "), std::string::npos) << name << ": " << answer->body;
            EXPECT_EQ(answer->body.find(SECRET_VALUE), std::string::npos) << name << " read: " << answer->body;
        }
    }
    // A path in the route itself is no route.
    auto beside = get(prefix + "..%2F..%2Fsecret.sca");
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->status, 404);
    EXPECT_EQ(beside->body.find(SECRET_VALUE), std::string::npos);
}

struct AccessCase
{
    const char *name;
    bool withToken;
    httplib::Headers headers;
    int status;
};

// The results routes keep the page's access rules: the run's token, the
// server's own host name, no other site's page.
TEST_F(ResultRoutes, KeepThePageAccessRules)
{
    int port = served->port();
    std::string host = "127.0.0.1:" + std::to_string(port);
    const AccessCase cases[] = {
        {"Allowed", true, {}, 200},
        {"SameOriginPage", true, {{"Origin", "http://" + host}, {"Sec-Fetch-Site", "same-origin"}}, 200},
        {"NoToken", false, {}, 403},
        {"OtherHost", true, {{"Host", "attacker.example:" + std::to_string(port)}}, 403},
        {"OtherOrigin", true, {{"Origin", "http://attacker.example"}}, 403},
        {"CrossSiteFetch", true, {{"Sec-Fetch-Site", "cross-site"}}, 403},
    };
    for (const AccessCase& c : cases) {
        for (const char *route : {"files", "query?file=Sweep.sca", "export?file=Sweep.sca",
                                  "vector?file=delays.vec&run=Sweep-0-x&module=Net.ae%5B3%5D&name=answer%20delay%3Avector"}) {
            std::string path = c.withToken ? prefix + route : "/api/results/" + std::string(route);
            auto answer = get(path, c.headers);
            ASSERT_TRUE(answer) << c.name;
            EXPECT_EQ(answer->status, c.status) << c.name << " " << route << ": " << answer->body;
            if (c.status != 200) {
                EXPECT_EQ(answer->body.find(c.withToken ? "Sweep" : "2.001"), std::string::npos)
                    << c.name << " " << route << ": " << answer->body;
            }
        }
    }
}

TEST_F(ResultRoutes, QueryGivesTheSelectedResultsAndTheirRuns)
{
    auto answer = query("file=Sweep.sca&filter=" + httplib::detail::encode_query_param("module =~ \"**.ae[*]\" OR maxHops =~ 2"));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const std::string& body = answer->body;
    EXPECT_NE(body.find("\"matched\":4"), std::string::npos) << body;
    EXPECT_NE(body.find("{\"run\":0,\"type\":\"scalar\",\"module\":\"Net.ae[3]\",\"name\":\"resourcesFound:last\",\"value\":3}"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("{\"run\":0,\"type\":\"histogram\",\"module\":\"Net.ae[3]\",\"name\":\"answerDelay:histogram\",\"value\":0.002"),
              std::string::npos)
        << body;
    // The lower edge of the first bin is -inf, which JSON has no number for.
    EXPECT_NE(body.find("\"bins\":[[null,0],[0.001,2],[0.0030000000000000001,1]]"), std::string::npos) << body;
    EXPECT_NE(body.find("{\"run\":1,\"type\":\"scalar\",\"module\":\"Net.cse[0]\",\"name\":\"queries, forwarded\",\"value\":2}"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("\"runs\":[{\"id\":\"Sweep-0-x\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"itervars\":{\"maxHops\":\"2\"},\"files\":[\"Sweep.sca\"]"), std::string::npos) << body;
}

// A malformed file and a filter that does not parse are refused with
// what is wrong and where; nothing of a truncated file passes for complete.
TEST_F(ResultRoutes, RefusesWhatItCannotReadWithTheReason)
{
    auto truncated = query("file=Sweep.sca&file=truncated.sca");
    ASSERT_TRUE(truncated);
    EXPECT_EQ(truncated->status, 422);
    EXPECT_NE(truncated->body.find("truncated.sca:5:"), std::string::npos) << truncated->body;
    EXPECT_EQ(truncated->body.find("resourcesFound"), std::string::npos) << truncated->body;

    auto every = query("");
    ASSERT_TRUE(every);
    EXPECT_EQ(every->status, 422) << "without names, every file of the folder is read: " << every->body;

    auto filter = query("file=Sweep.sca&filter=" + httplib::detail::encode_query_param("name =~"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->status, 400);
    EXPECT_NE(filter->body.find("filter: column"), std::string::npos) << filter->body;
}

TEST_F(ResultRoutes, ExportsTheSelectionAsTheResultsToolsCsv)
{
    auto answer = get(prefix + "export?file=Sweep.sca&filter=" + httplib::detail::encode_query_param("module =~ \"Net.cse[0]\""));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "text/csv; charset=utf-8");
    EXPECT_EQ(answer->get_header_value("Content-Disposition"), "attachment; filename=\"results.csv\"");
    EXPECT_EQ(answer->body, "run,configname,runnumber,repetition,iterationvars,type,module,name,value,count,mean,stddev,min,max\n"
                            "Sweep-0-x,Sweep,0,,,scalar,Net.cse[0],queriesForwarded:count,1,,,,,\n"
                            "Sweep-1-x,Sweep,1,,,scalar,Net.cse[0],\"queries, forwarded\",2,,,,,\n");
}

// Files chosen by extension as well as by name, read in the folder's order.
TEST_F(ResultRoutes, QueryChoosesFilesByExtension)
{
    const struct
    {
        const char *arguments;
        int status;
        const char *contains;
        const char *absent;
    } cases[] = {
        {"every=vec", 200, "\"files\":[\"delays.vec\"]", "Sweep.sca"},
        {"every=vec&file=Sweep.sca", 200, "\"files\":[\"Sweep.sca\",\"delays.vec\"]", "repeated.sca"},
        {"every=vec&every=sca", 422, "truncated.sca:5:", "\"runs\""},
        {"every=vci", 400, "every: sca or vec, not vci", "\"runs\""},
    };
    for (const auto& c : cases) {
        auto answer = query(c.arguments);
        ASSERT_TRUE(answer) << c.arguments;
        EXPECT_EQ(answer->status, c.status) << c.arguments << ": " << answer->body;
        EXPECT_NE(answer->body.find(c.contains), std::string::npos) << c.arguments << ": " << answer->body;
        EXPECT_EQ(answer->body.find(c.absent), std::string::npos) << c.arguments << ": " << answer->body;
    }
}

// One vector's values, as [time, value] pairs in the order written, read
// from the vector file itself.
TEST_F(ResultRoutes, VectorGivesTheValuesOfOneVector)
{
    std::string vector = "vector?file=delays.vec&run=Sweep-0-x&module=Net.ae%5B3%5D&name=answer%20delay%3Avector";
    auto answer = get(prefix + vector);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"count\":2,\"values\":[[2.0009999999999999,0.001],[2.0030000000000001,0.0030000000000000001]]}");

    const struct
    {
        const char *arguments;
        int status;
        const char *message;
    } refused[] = {
        {"file=delays.vec&run=Sweep-0-x&module=Net.ae%5B9%5D&name=answer%20delay%3Avector", 404,
         "no vector answer delay:vector of Net.ae[9]"},
        {"file=delays.vec&run=Sweep-1-x&module=Net.ae%5B3%5D&name=answer%20delay%3Avector", 404, "in run Sweep-1-x"},
        {"file=Sweep.sca&run=Sweep-0-x&module=Net.ae%5B3%5D&name=resourcesFound%3Alast", 400, "Sweep.sca is no vector file"},
    };
    for (const auto& r : refused) {
        auto refusal = get(prefix + "vector?" + r.arguments);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->status, r.status) << r.arguments;
        EXPECT_NE(refusal->body.find(r.message), std::string::npos) << r.arguments << ": " << refusal->body;
    }
}

// One result summed over the selected modules of each run, then over the
// repetitions of each measurement: (1+2, 2+3) -> mean 4, standard deviation
// 1.414..., confidence half width t(1) * 1.414... / sqrt(2) = 12.706; one
// repetition alone has no spread.
// Each export form as the results tool writes it, sent piece by piece as
// the file is read (a selection of megabytes is never held whole).
TEST_F(ResultRoutes, ExportsEachFormAsTheToolWritesItPieceByPiece)
{
    std::string big = "version 2\n";
    for (int run = 0; run < 40; run++) {
        big += "run Big-" + std::to_string(run) + "-x\nattr configname Big\nattr runnumber " + std::to_string(run) + "\nitervar maxHops " +
               std::to_string(run % 4) + "\nitervar depth " + std::to_string(run / 4) + "\n\n";
        for (int node = 0; node < 2000; node++)
            big += "scalar Net.cse[" + std::to_string(node) + "] queriesReceived:count " + std::to_string(run * node % 97) + "\n";
    }
    write(folder / "big.sca", big);
    std::string filter = httplib::detail::encode_query_param("module =~ \"Net.cse[1*]\"");
    for (const ExportFormCase& c : EXPORT_FORM_CASES) {
        fs::path expectedFile = root / "expected";
        {
            FILE *out = std::fopen(expectedFile.c_str(), "w");
            quibrix::results::ResultInputs inputs({(folder / "big.sca").string()}, [](const std::string&) {});
            quibrix::results::exportResults(inputs, results::ResultFilter("module =~ \"Net.cse[1*]\""), c.format, out);
            std::fclose(out);
        }
        std::ifstream expectedStream(expectedFile, std::ios::binary);
        std::string expected((std::istreambuf_iterator<char>(expectedStream)), std::istreambuf_iterator<char>());
        ASSERT_GT(expected.size(), 1000000u) << c.format;

        auto answer = get(prefix + "export?file=big.sca&format=" + c.format + "&filter=" + filter);
        ASSERT_TRUE(answer) << c.format;
        ASSERT_EQ(answer->status, 200) << c.format << ": " << answer->body.substr(0, 200);
        EXPECT_EQ(answer->get_header_value("Transfer-Encoding"), "chunked") << c.format;
        EXPECT_EQ(answer->get_header_value("Content-Type"), c.contentType) << c.format;
        EXPECT_EQ(answer->get_header_value("Content-Disposition"), std::string("attachment; filename=\"") + c.fileName + "\"");
        EXPECT_TRUE(answer->body == expected) << c.format << ": " << answer->body.size() << " bytes, the tool's " << expected.size();
    }
    auto unknown = get(prefix + "export?file=big.sca&format=xml");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 400);
    EXPECT_NE(unknown->body.find("format: csv, csv-wide or json, not xml"), std::string::npos) << unknown->body;
}

// A malformed file found while the export is under way breaks the reply
// off: what arrived does not pass for a complete export.
TEST_F(ResultRoutes, ExportBreaksOffAtAMalformedFile)
{
    for (const ExportFormCase& c : EXPORT_FORM_CASES) {
        auto answer = get(prefix + "export?file=Sweep.sca&file=truncated.sca&format=" + c.format);
        EXPECT_FALSE(answer) << c.format << ": a complete reply of " << answer->status << ": " << answer->body;
    }
}

// A choice of more files than an address can name goes in a POST body;
// the names in it are held to the same rule as any other.
TEST_F(ResultRoutes, TakesLongListsOfFilesInAPostBody)
{
    std::string list, address = prefix + "query?filter=" + httplib::detail::encode_query_param("name =~ \"resourcesFound*\"");
    for (int run = 0; run < 1000; run++) {
        std::string name = "Study-maxHops=" + std::to_string(run % 5) + ",notification_depth=2-#" + std::to_string(run) + ".sca";
        write(folder / name, "version 2\nrun Study-" + std::to_string(run) +
                                 "-x\nattr configname Study\n\nscalar Net.ae[0] resourcesFound:last " + std::to_string(run) + "\n");
        list += name + "\n";
        address += "&file=" + httplib::detail::encode_query_param(name);
    }
    ASSERT_GT(address.size(), 40000u);
    auto tooLong = get(address);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->status, 414) << "the HTTP library's limit of an address";

    std::string route = prefix + "query?filter=" + httplib::detail::encode_query_param("name =~ \"resourcesFound*\"");
    auto answer = post(route, list);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body.substr(0, 300);
    EXPECT_NE(answer->body.find("\"matched\":1000,"), std::string::npos) << answer->body.substr(0, 300);
    EXPECT_EQ(answer->body.find("Sweep"), std::string::npos) << "only the files of the list";

    const struct
    {
        const char *name;
        std::string body;
        const char *type;
        int status;
        const char *message;
    } refused[] = {
        {"one file outside", list + "../secret.sca\n", "text/plain", 404, "holds no result file ../secret.sca"},
        {"form fields", "file=Sweep.sca", "application/x-www-form-urlencoded", 415, "text/plain, one name a line"},
        {"over a megabyte", std::string(1100000, 'x'), "text/plain", 413, ""},
    };
    for (const auto& r : refused) {
        auto refusal = post(route, r.body, r.type);
        ASSERT_TRUE(refusal) << r.name;
        EXPECT_EQ(refusal->status, r.status) << r.name << ": " << refusal->body.substr(0, 300);
        EXPECT_NE(refusal->body.find(r.message), std::string::npos) << r.name << ": " << refusal->body.substr(0, 300);
        EXPECT_EQ(refusal->body.find(SECRET_VALUE), std::string::npos) << r.name;
    }
}

TEST_F(ResultRoutes, SummaryGivesTheMeansOverRepetitions)
{
    auto answer = get(prefix + "summary?file=repeated.sca&name=queriesForwarded%3Acount&filter=" +
                      httplib::detail::encode_query_param("module =~ \"Net.cse[*]\""));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->body, "{\"folder\":\"" + folder.string() +
                                "\",\"measurements\":["
                                "{\"variables\":{\"maxHops\":\"1\"},\"count\":2,\"mean\":4,\"stddev\":1.4142135623730951,"
                                "\"confidence\":12.706},"
                                "{\"variables\":{\"maxHops\":\"2\"},\"count\":1,\"mean\":4,\"stddev\":0,\"confidence\":0}]}");
}

// The program may point the view at another folder while pages read
// results: every reply is of one folder, the one it names, and the
// requests after the change read the new folder only.
TEST_F(ResultRoutes, FollowsTheFolderItIsShownWhilePagesRead)
{
    fs::path other = root / "other";
    fs::create_directories(other);
    write(other / "Other.sca", "version 2\nrun Other-0-x\n\nscalar Net.ae[0] resourcesFound:last 9\n");
    WebServer& server = served->webServer();
    std::atomic<bool> changing{true};
    std::atomic<int> replies{0};
    std::vector<std::string> faults;
    std::mutex faultsMutex;
    std::vector<std::thread> pages;
    for (int p = 0; p < 4; p++) {
        pages.emplace_back([&] {
            while (changing) {
                auto files = get(prefix + "files");
                auto found = get(prefix + "query?file=Other.sca");
                std::lock_guard<std::mutex> lock(faultsMutex);
                if (!files || files->status != 200 || !found) {
                    faults.push_back("no answer");
                    continue;
                }
                bool inOther = files->body.find("\"folder\":\"" + other.string() + "\"") != std::string::npos;
                if (inOther != (files->body.find("\"Other.sca\"") != std::string::npos) ||
                    inOther == (files->body.find("\"Sweep.sca\"") != std::string::npos))
                    faults.push_back("a listing of two folders: " + files->body);
                bool foundInOther = found->body.find("\"folder\":\"" + other.string() + "\"") != std::string::npos;
                if (found->status != (foundInOther ? 200 : 404))
                    faults.push_back("Other.sca answered " + std::to_string(found->status) + ": " + found->body);
                replies++;
            }
        });
    }
    for (int change = 0; change < 200 || replies < 40; change++) {
        server.showResultsOf((change % 2 ? folder : other).string());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.showResultsOf(other.string());
    changing = false;
    for (std::thread& page : pages)
        page.join();
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();

    auto files = get(prefix + "files");
    ASSERT_TRUE(files);
    EXPECT_NE(files->body.find("{\"folder\":\"" + other.string() + "\",\"files\":[{\"name\":\"Other.sca\","), std::string::npos)
        << files->body;
    EXPECT_EQ(files->body.find("Sweep"), std::string::npos) << files->body;
    auto earlier = query("file=Sweep.sca");
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->status, 404);
    EXPECT_NE(earlier->body.find("\"folder\":\"" + other.string() + "\""), std::string::npos) << earlier->body;

    server.showResultsOf("");
    auto none = get(prefix + "files");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
    EXPECT_NE(none->body.find("this run has no results folder"), std::string::npos) << none->body;
}

// The same measurements as clustered bars, a cluster per maxHops; what
// cannot be one chart is refused with the reason the results tool gives.
TEST_F(ResultRoutes, BarsAndLinesSummariseTheMeansAlongAVariable)
{
    std::string chosen = "file=repeated.sca&name=queriesForwarded%3Acount&filter=" +
                         httplib::detail::encode_query_param("module =~ \"Net.cse[*]\"");
    auto answer = get(prefix + "bars?" + chosen + "&x=maxHops");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->body, "{\"folder\":\"" + folder.string() +
                                "\",\"x\":\"maxHops\",\"categories\":[\"1\",\"2\"],"
                                "\"series\":[{\"label\":\"\",\"means\":[4,4],\"confidences\":[12.706,0]}]}");
    const struct
    {
        const char *arguments;
        const char *message;
    } refused[] = {
        {"&x=depth", "have no iteration variable depth"},
        {"&x=maxHops&series=depth", "have no iteration variable depth"},
        {"&x=", "have no iteration variable "},
    };
    auto lines = get(prefix + "lines?" + chosen + "&x=maxHops");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->status, 200) << lines->body;
    EXPECT_EQ(lines->body,
              "{\"folder\":\"" + folder.string() + "\",\"x\":\"maxHops\",\"series\":[{\"label\":\"\",\"points\":[[1,4,12.706],[2,4,0]]}]}");
    // Both charts refuse what the results tool's plots refuse.
    for (const char *route : {"bars?", "lines?"}) {
        std::string chart = prefix + route + chosen;
        for (const auto& r : refused) {
            auto refusal = get(chart + r.arguments);
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->status, 400) << route << r.arguments;
            EXPECT_NE(refusal->body.find(r.message), std::string::npos) << route << r.arguments << ": " << refusal->body;
        }
        auto none = get(prefix + route + "file=repeated.sca&name=nothing&x=maxHops");
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 400) << route;
        EXPECT_NE(none->body.find("the filter selects no results"), std::string::npos) << route << none->body;
    }
}

// The line chart's points in the order of x as numbers (10 after 2, though
// met first), a line per value of the series variable in the order met.
TEST_F(ResultRoutes, LinesGoAlongTheVariableInTheOrderOfItsNumbers)
{
    std::string runs;
    const struct
    {
        int hops, depth, found;
    } runsOf[] = {{10, 1, 6}, {2, 1, 4}, {2, 0, 3}};
    for (const auto& r : runsOf)
        runs += "run Order-" + std::to_string(r.hops) + "-" + std::to_string(r.depth) + "\nattr configname Order\nitervar maxHops " +
                std::to_string(r.hops) + "\nitervar depth " + std::to_string(r.depth) +
                "\nitervar shape ring\n\nscalar Net.ae[0] resourcesFound:last " + std::to_string(r.found) + "\n";
    write(folder / "order.sca", "version 2\n" + runs);
    std::string lines = prefix + "lines?file=order.sca&name=resourcesFound%3Alast";
    auto answer = get(lines + "&x=maxHops&series=depth");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->body, "{\"folder\":\"" + folder.string() +
                                "\",\"x\":\"maxHops\",\"series\":[{\"label\":\"depth=1\",\"points\":[[2,4,0],[10,6,0]]},"
                                "{\"label\":\"depth=0\",\"points\":[[2,3,0]]}]}");
    // Words along x: bars, not lines.
    std::string alongShape = "?file=order.sca&name=resourcesFound%3Alast&x=shape&series=depth&filter=" +
                             httplib::detail::encode_query_param("itervar:maxHops =~ 2");
    auto words = get(prefix + "lines" + alongShape);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->status, 400);
    EXPECT_NE(words->body.find("a line plot needs numbers along the x axis, not 'ring'"), std::string::npos) << words->body;
    auto bars = get(prefix + "bars" + alongShape);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->status, 200) << bars->body;
}

TEST_F(ResultRoutes, SaysWhenTheFolderHoldsNoResultsYet)
{
    fs::remove_all(folder);
    auto files = get(prefix + "files");
    ASSERT_TRUE(files);
    EXPECT_EQ(files->status, 200);
    EXPECT_NE(files->body.find("\"files\":[]"), std::string::npos) << files->body;
    auto every = query("");
    ASSERT_TRUE(every);
    EXPECT_EQ(every->status, 404);
    EXPECT_NE(every->body.find("holds no result files yet"), std::string::npos) << every->body;
}

}  // namespace
