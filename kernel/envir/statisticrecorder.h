// The listener that records one statistic of one module: it turns every
// numeric signal value into the results its recording modes ask for. All
// modes share one listener, so a value costs one call however many modes
// record it; vector values go straight into the vector file's buffers.
//
// A large network has millions of recorders, so each holds only what
// differs between modules: its plan (shared by all modules with the same
// statistic and modes), its module and what it has accumulated, in the
// smallest form its modes allow. The module's path is asked for when the
// results are written, not kept.
#ifndef OMNETPP_ENVIR_STATISTICRECORDER_H
#define OMNETPP_ENVIR_STATISTICRECORDER_H

#include <memory>
#include <string>

#include "envir/recordingplan.h"
#include "omnetpp/clistener.h"
#include "results/scalarfilewriter.h"

namespace omnetpp {

class cComponent;

namespace envir {

class StatisticRecorder : public cListener
{
  public:
    // The recorder for `plan`'s modes in the smallest form they allow,
    // subscribed to the plan's signal on `component`. `plan` must outlive it.
    static std::unique_ptr<StatisticRecorder> create(const RecordingPlan& plan, cComponent *component);
    // Unsubscribes from the component it still listens to.
    ~StatisticRecorder() override;

    void unsubscribe();
    cComponent *recordedModule() const { return module; }
    const RecordingPlan& recordingPlan() const { return plan; }

    void receiveSignal(cComponent *source, simsignal_t signal, bool value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, long value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, unsigned long value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, double value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, const SimTime& value, cObject *details) override;

    // The scalars, statistic and histogram blocks of the modes, with the
    // time average taken up to the current simulation time. `modulePath`
    // is the component's full path.
    virtual void writeScalarResults(results::ScalarFileWriter& out, const std::string& modulePath) const = 0;

  protected:
    StatisticRecorder(const RecordingPlan& plan, cComponent *component);
    virtual void collect(double value) = 0;

    const RecordingPlan& plan;
    // The module listened to, which lives as long as the network: it is
    // kept after the end of the run for the path of the results.
    cComponent *const module;

  private:
    void receive(double value);
};

}  // namespace envir
}  // namespace omnetpp

#endif
