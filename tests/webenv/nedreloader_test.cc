// The network descriptions of a run set up from the page are read as they
// are on disk then: from the folders its ned-path names, again when a file
// in them changed, was added or removed; a file that fails to load is
// reported with its file and line, and the run shown goes on as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "omnetpp/cmodule.h"
#include "omnetpp/csimplemodule.h"
#include "omnetpp/csimulation.h"
#include "config/configuration.h"
#include "envir/commandline.h"
#include "ned/nederror.h"
#include "ned/nedtyperegistry.h"
#include "controlledrun.h"
#include "webenv/nedreloader.h"

using namespace omnetpp;
using namespace omnetpp::webenv;
using namespace std::chrono_literals;

// A module that does nothing.
class Still : public cSimpleModule
{
};
Define_Module(Still);

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The network Net with one module, or with `second` beside it.
std::string net(const char *second = nullptr)
{
    return std::string("simple Still\n{\n}\nnetwork Net\n{\n    submodules:\n        first: Still;\n") +
           (second ? std::string("        ") + second + ": Still;\n" : "") + "}\n";
}

// Folders of network descriptions: net/ (Net), other/ (Other) and
// broken/, whose file fails to parse at its line 4; configurations that
// read net/ (General), net/ and other/ (Other), net/ and broken/ (Broken).
class NedFolders : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("webenv-ned-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        writeFile(root / "net" / "Net.ned", net());
        writeFile(root / "other" / "Other.ned", "network Other\n{\n}\n");
        writeFile(root / "broken" / "Broken.ned", "network Broken\n{\n    submodules oops\n}\n");
        std::string net = (root / "net").string();
        ini = "[General]\nnetwork = Net\nned-path = " + net + "\n[Config Other]\nnetwork = Other\nned-path = " + net + ":" +
              (root / "other").string() + "\n[Config Broken]\nned-path = " + net + ":" + (root / "broken").string() + "\n";
        configuration.loadText(ini, "test.ini");
        atStart.loadFolder(net);
    }
    void TearDown() override { fs::remove_all(root); }

    NedReloader reloader()
    {
        return NedReloader([this](const config::RunConfiguration& run) { return commandLine.nedFoldersOf(run); }, atStart,
                           {(root / "net").string()});
    }
    config::RunConfiguration run(const char *config) { return configuration.activate(config, 0); }

    fs::path root;
    std::string ini;
    config::Configuration configuration;
    envir::CommandLine commandLine;  // without -n: every configuration's ned-path counts
    ned::NedTypeRegistry atStart;
};

TEST_F(NedFolders, LoadsTheFilesOfTheRunsFoldersAsTheyAreNow)
{
    NedReloader types = reloader();
    EXPECT_EQ(types.typesFor(run("General")).get(), &atStart) << "nothing changed: the types loaded at the start";
    NedTypes other = types.typesFor(run("Other"));
    ASSERT_NE(other->findType("Other"), nullptr) << "another folder";
    EXPECT_EQ(types.typesFor(run("Other")), other) << "the same folders, unchanged: not loaded again";

    writeFile(root / "net" / "Net.ned", net("second"));
    NedTypes changed = types.typesFor(run("Other"));
    EXPECT_NE(changed, other);
    EXPECT_EQ(changed->getNetwork("Net").submodules.size(), 2u) << "a file changed on disk";
    writeFile(root / "other" / "Added.ned", "network Added\n{\n}\n");
    EXPECT_NE(types.typesFor(run("Other"))->findType("Added"), nullptr) << "a file added";
    fs::remove(root / "other" / "Added.ned");
    EXPECT_EQ(types.typesFor(run("Other"))->findType("Added"), nullptr) << "a file removed";
    EXPECT_EQ(other->getNetwork("Net").submodules.size(), 1u) << "types handed out before stay as they were";
}

TEST_F(NedFolders, ReportsAFileThatFailsToLoadByItsLineAndKeepsWhatItHad)
{
    NedReloader types = reloader();
    NedTypes other = types.typesFor(run("Other"));
    try {
        types.typesFor(run("Broken"));
        ADD_FAILURE() << "a file that does not parse loaded";
    }
    catch (const ned::NedError& e) {
        EXPECT_EQ(std::string(e.what()).rfind((root / "broken" / "Broken.ned").string() + ":4: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(types.typesFor(run("Other")), other) << "still the types loaded last";
}

// The page sets up a run whose NED files fail to load: the run shown goes
// on as it was; once the files changed on disk, a restart builds the new network.
TEST_F(NedFolders, AFailedLoadLeavesTheRunShownAndARestartReadsChangedFiles)
{
    NedReloader types = reloader();
    ControlledRun shown(ini, [&types](const config::RunConfiguration& r) { return types.typesFor(r); });
    uint64_t next = 0;
    shown.onSimulationThread([] {});  // the run has begun
    shown.stream().readFrom(next, 0ms);
    SetUpOutcome outcome;
    shown.onSimulationThread([&] { outcome = shown.controller().setUp("Broken", 0, true); });
    EXPECT_EQ(outcome.result, SetUpOutcome::NotLoaded);
    EXPECT_EQ(
        outcome.message.rfind("loading the NED files of run 0 of Broken failed: " + (root / "broken" / "Broken.ned").string() + ":4: ", 0),
        0u)
        << outcome.message;
    shown.onSimulationThread([&] {
        EXPECT_EQ(shown.controller().status().state, "stopped");
        EXPECT_EQ(shown.controller().configName(), "General");
        EXPECT_NE(shown.controller().simulation().getModuleByPath("Net.first"), nullptr);
    });
    EXPECT_TRUE(shown.stream().readFrom(next, 0ms).records.empty()) << "the pages are told of nothing new";

    writeFile(root / "net" / "Net.ned", net("second"));
    shown.onSimulationThread([&] { outcome = shown.controller().restart(false); });
    ASSERT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    shown.onSimulationThread([&] { EXPECT_NE(shown.controller().simulation().getModuleByPath("Net.second"), nullptr); });
}

}  // namespace
