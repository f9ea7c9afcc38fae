// The direction that a message sent on each of a service node's gate vectors
// carries. A constant initialised during static initialisation, so it exists
// before any module does and is never written afterwards.
#ifndef QUIBRIX_MODEL_DECLARATIVE_H
#define QUIBRIX_MODEL_DECLARATIVE_H

#include <map>
#include <string>

#include "utils.h"

inline const std::map<std::string, Direction> gateToDirection = {
    {"customer", DOWN},
    {"sibling", SIDE_SIBLING},
    {"peer", SIDE_PEER},
    {"provider", UP},
};

#endif
