// Result recording of one run: listeners for the statistics that module
// types declare, the scalars model code records, and the result files they
// end up in. The environment creates one per run, attaches it once the
// network is built, forwards cEnvir::recordScalar to it and calls finish()
// after the modules' finish().
#ifndef OMNETPP_ENVIR_RESULTRECORDER_H
#define OMNETPP_ENVIR_RESULTRECORDER_H

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ned/builder/networkresources.h"
#include "envir/resultfiles.h"
#include "config/runconfiguration.h"
#include "envir/lazymodulepath.h"
#include "envir/recorderlist.h"
#include "envir/recordingentries.h"
#include "envir/statisticrecorder.h"
#include "parsim/scalarfileplaces.h"

namespace omnetpp {

class cComponent;
class cModule;

namespace envir {

class ResultRecorder
{
  public:
    // Keeps a reference to `run`, which must outlive the recorder.
    // partition: this process's in a parallel run, else -1.
    explicit ResultRecorder(const config::RunConfiguration& run, int partition = -1);
    ResultRecorder(const ResultRecorder&) = delete;
    ResultRecorder& operator=(const ResultRecorder&) = delete;
    // Unsubscribes the recorders from the modules still there.
    ~ResultRecorder();

    // Subscribes a listener for every @statistic of every module's type
    // whose configuration leaves something to record. The object path of a
    // statistic, for statistic-recording, scalar-recording, vector-recording
    // and result-recording-modes, is "<module full path>.<statistic name>".
    // Throws cRuntimeError for a malformed declaration or recording mode.
    void attach(cModule *network, const ned::NetworkResources& resources);
    // A scalar of model code; scalar-recording applies to
    // "<module full path>.<name>". Throws ResultFileError.
    void recordScalar(cComponent *component, const char *name, double value, const std::map<std::string, std::string> *attributes);
    // Writes the parameters asked for with param-record-as-scalar and the
    // statistics' scalar results, stops listening and closes the files. Throws ResultFileError for a result that could not be written.
    void finish();

    const std::string& scalarFilePath() const { return files.scalarPath(); }
    // In a parallel run, where this process's results go in the merge of
    // the scalar files (complete after finish()); else none.
    const parsim::ScalarFilePlaces *scalarFilePlaces() const { return places.get(); }
    const std::string& vectorFilePath() const { return files.vectorPath(); }

  private:
    // A type's statistic, parsed once for all its modules, with the plans
    // its recorders share: one per distinct set of modes, and which one (or
    // none) modules answered by the same recording entries get.
    struct DeclaredStatistic
    {
        StatisticDeclaration declaration;
        std::vector<const RecordingPlan *> distinctPlans;
        std::vector<std::pair<RecordingEntries::Choice, const RecordingPlan *>> planOfChoice;
    };

    void attachModule(cModule *module, const ned::NetworkResources& resources);
    void attachRecorders(cModule *module);
    const RecordingPlan *planFor(LazyModulePath& modulePath, DeclaredStatistic& statistic);
    const RecordingPlan *planWith(DeclaredStatistic& statistic, RecordingModes modes);
    RecordingModes configuredModes(const std::string& objectPath, const StatisticDeclaration& statistic) const;
    DeclaredStatistic& declarationOf(const ned::Property& property, const ned::NedType& type, LazyModulePath& modulePath);
    const std::vector<DeclaredStatistic *>& statisticsOf(const ned::NedType& type, LazyModulePath& modulePath);
    void recordParameters(cModule *module);
    // The scalar file, told that the component's results of that kind follow.
    results::ScalarFileWriter& scalarsOf(const cComponent& component, parsim::ScalarFilePlaces::Kind kind);

    const config::RunConfiguration& run;
    ResultFiles files;
    std::unique_ptr<parsim::ScalarFilePlaces> places;
    SimTime warmupEnd;  // statistics record what is emitted from then on
    cModule *network = nullptr;
    std::map<const ned::Property *, DeclaredStatistic> declarations;
    std::unordered_map<const ned::NedType *, std::vector<DeclaredStatistic *>> statisticsOfType;  // in declaration order
    RecordingEntries recordingEntries;
    std::deque<RecordingPlan> plans;  // stable addresses: recorders point to them
    // The layouts of modules whose statistics all record scalars, by their plans.
    std::map<std::vector<const RecordingPlan *>, ModuleScalars> moduleScalars;
    std::vector<const RecordingPlan *> modulePlans;  // of the module being attached
    RecorderList statistics;                         // after the plans and layouts: they refer to them
    // The modules with recorders, each with the position of its first one:
    // a module's recorders are side by side in the list.
    struct RecordedModule
    {
        cModule *module;
        std::size_t firstRecorder;
    };
    std::vector<RecordedModule> recordedModules;
    template<class Visit>
    void forEachRecorder(Visit visit);
};

}  // namespace envir
}  // namespace omnetpp

#endif
