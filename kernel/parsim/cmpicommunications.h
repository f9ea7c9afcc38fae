// Communications over MPI: one partition per MPI process of
// MPI_COMM_WORLD. MPI is started with the first parallel run and stopped
// when the program exits, so that a program can make several runs.
#ifndef OMNETPP_PARSIM_CMPICOMMUNICATIONS_H
#define OMNETPP_PARSIM_CMPICOMMUNICATIONS_H

#include <list>

#include <mpi.h>

#include "parsim/cparsimcommunications.h"

namespace omnetpp {
namespace parsim {

class cMPICommunications : public cParsimCommunications
{
  private:
    struct Outgoing
    {
        std::vector<char> frame;
        MPI_Request request;
    };
    int numPartitions = 0;
    int procId = 0;
    std::list<Outgoing> outgoing;  // kept until MPI has sent them

    void releaseSent();

  public:
    cMPICommunications();
    ~cMPICommunications() override;
    int getNumPartitions() const override { return numPartitions; }
    int getProcId() const override { return procId; }
    void send(int destination, std::vector<char> frame) override;
    bool receive(bool blocking, int& source, std::vector<char>& frame) override;
    GatheredBytes gatherToFirst(const std::vector<char>& bytes) override;
    std::vector<char> broadcastFromFirst(const std::vector<char>& bytes) override;
    int firstFailed(bool failedHere) override;
};

}  // namespace parsim
}  // namespace omnetpp

#endif
