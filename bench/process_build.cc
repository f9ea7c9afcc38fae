// One process's share of building a network in a parallel run, without MPI:
// the network of a configuration built as process P of N would build it
// (its own modules real, the others' placeholders or only their ids), or
// as a run in one process builds it (N = 0). Reports the time of building
// and what was built, so that a process's build can be timed and profiled
// (perf, callgrind) on its own.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "config/configuration.h"
#include "config/runconfiguration.h"
#include "envir/configparametersource.h"
#include "envir/envirbase.h"
#include "ned/builder/networkbuilder.h"
#include "ned/nedtyperegistry.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "parsim/partitioning.h"

using namespace omnetpp;

namespace {
class QuietEnvir : public envir::EnvirBase
{
};
}  // namespace

// Usage: bench_process_build NED-FOLDER INI-FILE CONFIG PROCESSES PROCESS [KEY=VALUE...]
// e.g. from networks/scalable:
//   bench_process_build .. omnetpp.ini ParallelBase 8 3 '**.roots=10' '**.depth=5'
//       $(python3 ../../bench/parsim_partitions.py 8 10 10 5 2 1 | sed 's/ = /=/')
// (one command line)
int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s NED-FOLDER INI-FILE CONFIG PROCESSES PROCESS [KEY=VALUE...]\n", argv[0]);
        return 2;
    }
    int processes = std::atoi(argv[4]);
    int process = std::atoi(argv[5]);
    try {
        ned::NedTypeRegistry registry;
        registry.loadFolder(argv[1]);
        config::Configuration configuration;
        configuration.loadFile(argv[2]);
        for (int i = 6; i < argc; ++i) {
            std::string entry = argv[i];
            std::size_t equals = entry.find('=');
            if (equals == std::string::npos) {
                std::fprintf(stderr, "not KEY=VALUE: %s\n", argv[i]);
                return 2;
            }
            configuration.setOverride(entry.substr(0, equals), entry.substr(equals + 1));
        }
        config::RunConfiguration run = configuration.activate(argv[3], 0);

        QuietEnvir environment;
        cSimulation sim(&environment);
        cSimulation::setActiveSimulation(&sim);
        sim.setupRNGs(static_cast<int>(run.getInt("num-rngs").value_or(1)), 0);
        envir::ConfigParameterSource parameters(run);
        ned::NetworkBuilder builder(registry, sim, &parameters);
        std::unique_ptr<parsim::Partitioning> partitioning;
        if (processes > 0) {
            partitioning = std::make_unique<parsim::Partitioning>(run, processes, process);
            builder.setConnectionObserver(partitioning.get());
            builder.setModulePlacement(partitioning.get());
        }
        auto start = std::chrono::steady_clock::now();
        cModule *network = builder.build(run.network());
        if (partitioning)
            partitioning->networkBuilt(network);
        double seconds = bench::secondsSince(start);
        sim.keepUntilNetworkDeleted(builder.getResources());

        long real = 0, placeholders = 0, channels = 0, unbuilt = 0;
        for (int id = 1; id <= sim.getLastComponentId(); ++id) {
            cComponent *component = sim.getComponent(id);
            if (!component)
                ++unbuilt;
            else if (!component->isModule())
                ++channels;
            else if (component->isRemote())
                ++placeholders;
            else
                ++real;
        }
        std::printf("build network           %.3f s\n", seconds);
        std::printf("modules                 %ld real, %ld placeholders\n", real, placeholders);
        std::printf("channels                %ld\n", channels);
        std::printf("ids kept without object %ld\n", unbuilt);
        std::printf("peak resident size      %.1f MiB\n", bench::peakResidentBytes() / 1048576.0);
        std::fflush(stdout);
        // Like the programs, the process leaves without tearing the network down.
        std::_Exit(0);
    }
    catch (const std::exception& e) {
        std::fprintf(stderr, "<!> Error: %s\n", e.what());
        return 1;
    }
}
