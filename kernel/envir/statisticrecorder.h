// The listener that records one statistic of one module: it turns every
// numeric signal value into the results its recording modes ask for. All
// modes share one listener, so a value costs one call however many modes
// record it; vector values go straight into the vector file's buffers.
//
// A large network has millions of recorders, so each holds only what
// differs between modules: its plan (shared by all modules with the same
// statistic and modes) and what it has accumulated, in the smallest form
// its modes allow. Its owner knows the module, and asks for the module's
// path when the results are written.
#ifndef OMNETPP_ENVIR_STATISTICRECORDER_H
#define OMNETPP_ENVIR_STATISTICRECORDER_H

#include <string>

#include "envir/recorderlist.h"
#include "envir/recordingplan.h"
#include "omnetpp/clistener.h"
#include "results/scalarfilewriter.h"

namespace omnetpp {

class cComponent;

namespace envir {

class StatisticRecorder : public cListener
{
  public:
    // Adds to `list` the recorder for `plan`'s modes in the smallest form
    // they allow, subscribed to the plan's signal on `component`. `plan`
    // must outlive it. Its owner unsubscribes it before it goes.
    static StatisticRecorder& create(const RecordingPlan& plan, cComponent *component, RecorderList& list);

    // `component` is the one the recorder was created for; a no-op when
    // that went away.
    void unsubscribeFrom(cComponent *component);
    const RecordingPlan& recordingPlan() const { return plan; }

    void receiveSignal(cComponent *source, simsignal_t signal, bool value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, long value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, unsigned long value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, double value, cObject *details) override;
    void receiveSignal(cComponent *source, simsignal_t signal, const SimTime& value, cObject *details) override;

    // The scalars, statistic and histogram blocks of the modes, with the
    // time average taken up to the current simulation time. `modulePath`
    // is the full path of the recorder's component.
    virtual void writeScalarResults(results::ScalarFileWriter& out, const std::string& modulePath) const = 0;

  protected:
    explicit StatisticRecorder(const RecordingPlan& plan) : plan(plan) {}
    virtual void collect(double value) = 0;

    const RecordingPlan& plan;

  private:
    void receive(double value);
};

}  // namespace envir
}  // namespace omnetpp

#endif
