// A message class of the tests with fields of its own, one of them an
// array, and a class descriptor, as model messages have.
#ifndef QUIBRIX_TESTS_ENVIR_HOPMESSAGE_H
#define QUIBRIX_TESTS_ENVIR_HOPMESSAGE_H

#include <vector>

#include "omnetpp.h"

class HopMessage : public omnetpp::cMessage
{
  private:
    int hopCount = 0;
    std::vector<int> route;

  public:
    explicit HopMessage(const char *name = nullptr, short kind = 0) : cMessage(name, kind) {}
    HopMessage *dup() const override { return new HopMessage(*this); }

    int getHopCount() const { return hopCount; }
    void setHopCount(int count) { hopCount = count; }
    const std::vector<int>& getRoute() const { return route; }
    void addToRoute(int moduleId) { route.push_back(moduleId); }
};

#endif
