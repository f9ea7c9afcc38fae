// Wiring declared statistics and recorded scalars to the result files.
#include "envir/resultrecorder.h"

#include <algorithm>

#include "omnetpp/cmodule.h"
#include "omnetpp/cpar.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {
namespace envir {

namespace {
SimTime warmupEndOf(const config::RunConfiguration& run)
{
    std::optional<config::TimeValue> warmup = run.getTime("warmup-period");
    return warmup ? SimTime::parse(warmup->secondsText.c_str()) : SimTime();
}
}  // namespace

ResultRecorder::ResultRecorder(const config::RunConfiguration& run, int partition)
    : run(run), files(run, partition), warmupEnd(warmupEndOf(run)), recordingEntries(run)
{
    if (partition >= 0)
        places = std::make_unique<parsim::ScalarFilePlaces>();
}

results::ScalarFileWriter& ResultRecorder::scalarsOf(const cComponent& component, parsim::ScalarFilePlaces::Kind kind)
{
    results::ScalarFileWriter& scalars = files.scalars();
    if (places)
        places->startGroup(scalars.offset(), component, kind);
    return scalars;
}

ResultRecorder::~ResultRecorder()
{
    forEachRecorder([](cModule *module, StatisticRecorder& recorder) { recorder.unsubscribeFrom(module); });
}

// Calls visit(module, recorder) for every recorder, module by module.
template<class Visit>
void ResultRecorder::forEachRecorder(Visit visit)
{
    for (std::size_t m = 0; m < recordedModules.size(); ++m) {
        std::size_t end = m + 1 < recordedModules.size() ? recordedModules[m + 1].firstRecorder : statistics.size();
        for (std::size_t i = recordedModules[m].firstRecorder; i < end; ++i)
            visit(recordedModules[m].module, statistics[i]);
    }
}

void ResultRecorder::attach(cModule *network, const ned::NetworkResources& resources)
{
    this->network = network;
    attachModule(network, resources);
}

void ResultRecorder::attachModule(cModule *module, const ned::NetworkResources& resources)
{
    // A remote module's results are recorded by its own process.
    const ned::NedType *type = module->isRemote() ? nullptr : resources.nedTypeOf(module);
    if (type) {
        LazyModulePath modulePath(module);
        recordingEntries.startModule();
        modulePlans.clear();
        // A statistic with nothing to record costs nothing: no listener,
        // so its signal stays one nobody listens to.
        for (DeclaredStatistic *statistic : statisticsOf(*type, modulePath))
            if (const RecordingPlan *plan = planFor(modulePath, *statistic))
                modulePlans.push_back(plan);
        attachRecorders(module);
    }
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        attachModule(module->getSubmoduleAt(i), resources);
}

// One recorder for all of the module's statistics when they all record
// scalars only, else one per statistic.
void ResultRecorder::attachRecorders(cModule *module)
{
    if (modulePlans.empty())
        return;
    recordedModules.push_back({module, statistics.size()});
    if (std::all_of(modulePlans.begin(), modulePlans.end(),
                    [](const RecordingPlan *plan) { return ModuleScalars::recordsScalarsOnly(*plan); })) {
        auto known = moduleScalars.find(modulePlans);
        if (known == moduleScalars.end())
            known = moduleScalars.emplace(modulePlans, ModuleScalars(modulePlans)).first;
        StatisticRecorder::create(known->second, module, statistics);
        return;
    }
    for (const RecordingPlan *plan : modulePlans)
        StatisticRecorder::create(*plan, module, statistics);
}

ResultRecorder::DeclaredStatistic& ResultRecorder::declarationOf(const ned::Property& property, const ned::NedType& type,
                                                                 LazyModulePath& modulePath)
{
    auto found = declarations.find(&property);
    if (found == declarations.end())
        found =
            declarations.emplace(&property, DeclaredStatistic{parseStatisticDeclaration(property, type, modulePath.text()), {}, {}}).first;
    return found->second;
}

// A type's properties are looked through once for all its modules.
const std::vector<ResultRecorder::DeclaredStatistic *>& ResultRecorder::statisticsOf(const ned::NedType& type, LazyModulePath& modulePath)
{
    auto known = statisticsOfType.find(&type);
    if (known != statisticsOfType.end())
        return known->second;
    std::vector<DeclaredStatistic *> declared;
    for (const ned::Property& property : type.properties)
        if (isStatisticProperty(property))
            declared.push_back(&declarationOf(property, type, modulePath));
    return statisticsOfType.emplace(&type, std::move(declared)).first->second;
}

// Null when the statistic records nothing in this module.
const RecordingPlan *ResultRecorder::planFor(LazyModulePath& modulePath, DeclaredStatistic& statistic)
{
    // Few choices per statistic: mostly one, a handful with per-object entries.
    RecordingEntries::Choice choice = recordingEntries.choiceFor(statistic.declaration, modulePath);
    for (const auto& [known, plan] : statistic.planOfChoice)
        if (known == choice)
            return plan;
    const std::string objectPath = modulePath.text() + "." + statistic.declaration.name;
    const RecordingPlan *plan = planWith(statistic, configuredModes(objectPath, statistic.declaration));
    statistic.planOfChoice.emplace_back(choice, plan);
    return plan;
}

const RecordingPlan *ResultRecorder::planWith(DeclaredStatistic& statistic, RecordingModes modes)
{
    if (modes.empty())
        return nullptr;
    for (const RecordingPlan *plan : statistic.distinctPlans)
        if (plan->modes == modes)
            return plan;
    statistic.distinctPlans.push_back(
        &plans.emplace_back(*network->getSimulation(), files, statistic.declaration, std::move(modes), warmupEnd));
    return statistic.distinctPlans.back();
}

RecordingModes ResultRecorder::configuredModes(const std::string& objectPath, const StatisticDeclaration& statistic) const
{
    if (!run.getObjectBool(objectPath, "statistic-recording").value_or(true))
        return RecordingModes();
    std::vector<std::string> requested =
        run.getObjectStringList(objectPath, "result-recording-modes").value_or(std::vector<std::string>{"default"});
    RecordingModes modes = parseRecordingModes(selectRecordingModes(statistic.recordItems, requested), objectPath);
    if (!run.getObjectBool(objectPath, "scalar-recording").value_or(true)) {
        bool vector = modes.vector;
        modes = RecordingModes();
        modes.vector = vector;
    }
    if (!run.getObjectBool(objectPath, "vector-recording").value_or(true))
        modes.vector = false;
    if (modes.vector)
        if (std::optional<std::string> intervals = run.getObjectText(objectPath, "vector-recording-intervals"))
            modes.vectorIntervals = RecordingIntervals::parse(*intervals, objectPath);
    return modes;
}

void ResultRecorder::recordScalar(cComponent *component, const char *name, double value,
                                  const std::map<std::string, std::string> *attributes)
{
    const std::string modulePath = component->getFullPath();
    if (!run.getObjectBool(modulePath + "." + name, "scalar-recording").value_or(true))
        return;
    scalarsOf(*component, parsim::ScalarFilePlaces::Kind::ModelScalars)
        .recordScalar(modulePath, name, value, attributes ? *attributes : results::Attributes());
}

// Parameters asked for with param-record-as-scalar, as scalars of their
// module named after them. Only numbers and bools have a scalar value;
// "**.param-record-as-scalar = true" is meant for those and passes over the
// string parameters it also matches.
void ResultRecorder::recordParameters(cModule *module)
{
    const std::string modulePath = module->getFullPath();
    for (int i = 0; i < module->getNumParams(); ++i) {
        cPar& par = module->par(i);
        if (!run.getObjectBool(modulePath + "." + par.getName(), "param-record-as-scalar").value_or(false))
            continue;
        if (par.getType() == cPar::STRING || par.getType() == cPar::XML)
            continue;
        double value = par.getType() == cPar::BOOL ? (par.boolValue() ? 1 : 0) : par.doubleValue();
        scalarsOf(*module, parsim::ScalarFilePlaces::Kind::Parameters).recordScalar(modulePath, par.getName(), value);
    }
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        recordParameters(module->getSubmoduleAt(i));
}

void ResultRecorder::finish()
{
    if (network && run.hasObjectEntries("param-record-as-scalar"))
        recordParameters(network);
    // A module's recorders are side by side: its path is made and quoted
    // once for all.
    const cModule *pathOf = nullptr;
    results::QuotedField modulePath;
    forEachRecorder([&](cModule *module, StatisticRecorder& recorder) {
        // A recorder whose module went away no longer listens, and has no
        // module to name.
        if (recorder.hasScalarResults() && recorder.getSubscribeCount() > 0) {
            if (module != pathOf) {
                pathOf = module;
                modulePath = module->getFullPath();
            }
            recorder.writeScalarResults(scalarsOf(*module, parsim::ScalarFilePlaces::Kind::Statistics), modulePath);
        }
        recorder.unsubscribeFrom(module);
    });
    if (places && files.hasScalars())
        places->setEnd(files.scalars().offset());
    files.close();
}

}  // namespace envir
}  // namespace omnetpp
