// Packing of the name, the only state a named object adds.
#include "cnamedobject.h"

#include "ccommbuffer.h"

namespace omnetpp {

void cNamedObject::parsimPack(cCommBuffer *buffer) const
{
    cObject::parsimPack(buffer);
    buffer->pack(name);
}

void cNamedObject::parsimUnpack(cCommBuffer *buffer)
{
    cObject::parsimUnpack(buffer);
    buffer->unpack(name);
}

}  // namespace omnetpp
