// Messages in a running network: copies, assignment and packing, sending
// times, messages addressed by module id, and casts that name what failed.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "omnetpp.h"
#include "scriptedmodules.h"

using namespace omnetpp;
using namespace kerneltest;

namespace {

using Messages = SenderAndNode;

TEST_F(Messages, DuplicatesKeepTheArrivalGateAndAssignmentKeepsTheName)
{
    cMessage *copy = nullptr;
    s->action = [](Sender *self) { self->send(new cMessage("orig", 7), "out"); };
    net.initialize();
    cEvent *event = net.simulation().takeNextEvent();
    auto msg = static_cast<cMessage *>(event);
    copy = msg->dup();
    EXPECT_STREQ(copy->getName(), "orig");
    EXPECT_EQ(copy->getKind(), 7);
    EXPECT_EQ(copy->getArrivalGate(), node->gate("in"));
    EXPECT_EQ(copy->getSenderModule(), s);
    EXPECT_EQ(copy->getTreeId(), msg->getTreeId());
    EXPECT_NE(copy->getId(), msg->getId());
    cMessage target("target");
    target = *msg;
    EXPECT_STREQ(target.getName(), "target");
    EXPECT_EQ(target.getKind(), 7);
    delete copy;
    delete msg;
}

// Every field a message carries survives a copy, an assignment and packing
TEST_F(Messages, CopiesAssignmentsAndPackingKeepEveryField)
{
    s->addGate("spare", cGate::OUTPUT);  // so that the sending gate's id is not the module's
    s->action = [](Sender *self) {
        delete new cMessage("first");  // so that the tree id is not the default 0
        auto msg = new cMessage("orig", 7);
        msg->setSchedulingPriority(-3);
        msg->setTimestamp(SimTime(0.25));
        self->sendDelayed(msg, 1.5, "out");
    };
    net.initialize();
    auto msg = static_cast<cMessage *>(net.simulation().takeNextEvent());
    ASSERT_NE(msg->getSenderGateId(), msg->getSenderModuleId());
    ASSERT_NE(msg->getTreeId(), 0);
    auto sameFields = [&](const cMessage& other, const char *how) {
        EXPECT_EQ(other.getKind(), 7) << how;
        EXPECT_EQ(other.getTimestamp(), SimTime(0.25)) << how;
        EXPECT_EQ(other.getTreeId(), msg->getTreeId()) << how;
        EXPECT_EQ(other.getSenderModuleId(), msg->getSenderModuleId()) << how;
        EXPECT_EQ(other.getSenderGateId(), msg->getSenderGateId()) << how;
        EXPECT_EQ(other.getArrivalModuleId(), msg->getArrivalModuleId()) << how;
        EXPECT_EQ(other.getArrivalGateId(), msg->getArrivalGateId()) << how;
        EXPECT_EQ(other.getSendingTime(), SimTime(1.5)) << how;
        EXPECT_EQ(other.getCreationTime(), msg->getCreationTime()) << how;
    };
    std::unique_ptr<cMessage> copy(msg->dup());
    sameFields(*copy, "dup");
    cMessage assigned("assigned");
    assigned = *msg;
    sameFields(assigned, "assignment");
    cMemCommBuffer buffer;
    msg->parsimPack(&buffer);
    cMessage unpacked;
    unpacked.parsimUnpack(&buffer);
    sameFields(unpacked, "pack and unpack");
    EXPECT_EQ(unpacked.getSchedulingPriority(), -3);
    EXPECT_EQ(unpacked.getArrivalTime(), SimTime(1.5));
    delete msg;
}

// A timestamp and a context pointer are kept outside the message until
// first set: whatever a message has or lacks of them, a copy and an
// assignment (over a message that has its own) give the same, and clearing
// them gives the defaults back.
TEST(MessageFields, TimestampAndContextPointerFollowEveryCopy)
{
    TestNetwork net;
    int context = 0;
    int targetContext = 0;
    struct Case
    {
        const char *name;
        SimTime timestamp;
        void *contextPointer;
        bool setThenClear;
    };
    const std::vector<Case> cases{{"neither", SimTime(), nullptr, false},
                                  {"timestamp", SimTime(0.5), nullptr, false},
                                  {"context pointer", SimTime(), &context, false},
                                  {"both", SimTime(2.25), &context, false},
                                  {"both set, then cleared", SimTime(), nullptr, true}};
    for (const Case& c : cases) {
        cMessage source("source", 4);
        if (c.setThenClear) {
            source.setTimestamp(SimTime(1));
            source.setContextPointer(&context);
        }
        source.setTimestamp(c.timestamp);
        source.setContextPointer(c.contextPointer);
        EXPECT_EQ(source.getTimestamp(), c.timestamp) << c.name;
        EXPECT_EQ(source.getContextPointer(), c.contextPointer) << c.name;

        std::unique_ptr<cMessage> copy(source.dup());
        cMessage assignedOverOwn("assignedOverOwn");
        assignedOverOwn.setTimestamp(SimTime(9));
        assignedOverOwn.setContextPointer(&targetContext);
        assignedOverOwn = source;
        cMessage assignedOverPlain("assignedOverPlain");
        assignedOverPlain = source;
        cMemCommBuffer buffer;
        source.parsimPack(&buffer);
        cMessage unpacked;
        unpacked.parsimUnpack(&buffer);
        for (const cMessage *other : std::vector<const cMessage *>{copy.get(), &assignedOverOwn, &assignedOverPlain}) {
            EXPECT_EQ(other->getTimestamp(), c.timestamp) << c.name << ", " << other->getName();
            EXPECT_EQ(other->getContextPointer(), c.contextPointer) << c.name << ", " << other->getName();
            EXPECT_EQ(other->getKind(), 4) << c.name << ", " << other->getName();
        }
        EXPECT_EQ(unpacked.getTimestamp(), c.timestamp) << c.name;
        copy->setTimestamp(SimTime(7));
        EXPECT_EQ(source.getTimestamp(), c.timestamp) << c.name << ": a copy's change stays in the copy";
    }
}

// The frame of a message with another tree id: a message's packing ends
// with its tree id, a long long.
cMemCommBuffer frameWithTreeId(const cMessage& msg, long long treeId)
{
    cMemCommBuffer packed;
    msg.parsimPack(&packed);
    cMemCommBuffer frame;
    frame.pack(packed.getBuffer(), packed.getBufferLength() - static_cast<int>(sizeof(long long)));
    frame.pack(treeId);
    return frame;
}

// What a deleted message kept apart goes with it: a message made later in
// the same memory starts without it, whichever of the fields it sets.
TEST(MessageFields, AMessageInTheMemoryOfADeletedOneStartsWithoutItsFields)
{
    TestNetwork net;
    alignas(cMessage) unsigned char storage[sizeof(cMessage)];
    int context = 0;
    auto first = new (storage) cMessage("first");
    first->setTimestamp(SimTime(3));
    first->setContextPointer(&context);
    cMemCommBuffer far = frameWithTreeId(*first, first->getId() + (1LL << 40));
    first->parsimUnpack(&far);
    first->~cMessage();
    auto second = new (storage) cMessage("second");
    EXPECT_EQ(second->getTimestamp(), SimTime());
    EXPECT_EQ(second->getContextPointer(), nullptr);
    EXPECT_EQ(second->getTreeId(), second->getId());
    second->setTimestamp(SimTime(1));
    EXPECT_EQ(second->getContextPointer(), nullptr);
    EXPECT_EQ(second->getTreeId(), second->getId());
    second->~cMessage();
    auto third = new (storage) cMessage("third");
    third->setContextPointer(&context);
    EXPECT_EQ(third->getTimestamp(), SimTime());
    third->~cMessage();
}

// Kinds over the whole range of a short, next to ids that stay apart and
// in sequence, through copies, changes and packing.
TEST(MessageFields, KindsKeepTheirValuesAndLeaveTheIdsAlone)
{
    TestNetwork net;
    int64_t previousId = -1;
    for (short kind : std::vector<short>{SHRT_MIN, -1, 0, 1, SHRT_MAX}) {
        cMessage msg("kinded", kind);
        EXPECT_EQ(msg.getKind(), kind);
        EXPECT_GT(msg.getId(), previousId) << kind;
        EXPECT_EQ(msg.getTreeId(), msg.getId()) << kind;
        int64_t id = msg.getId();
        std::unique_ptr<cMessage> copy(msg.dup());
        EXPECT_EQ(copy->getKind(), kind);
        EXPECT_EQ(copy->getTreeId(), id);
        int context = 0;
        msg.setContextPointer(&context);
        msg.setKind(static_cast<short>(~kind));
        EXPECT_EQ(msg.getKind(), static_cast<short>(~kind));
        EXPECT_EQ(msg.getId(), id) << kind;
        EXPECT_EQ(msg.getContextPointer(), &context) << kind;
        EXPECT_EQ(copy->getKind(), kind) << "the copy keeps its own kind";
        cMemCommBuffer buffer;
        copy->parsimPack(&buffer);
        cMessage unpacked;
        unpacked.parsimUnpack(&buffer);
        EXPECT_EQ(unpacked.getKind(), kind);
        previousId = unpacked.getId();
    }
}

// A message keeps its tree id as a 32-bit distance from its own id, and
// apart when it is farther: a message from another process may carry any
// tree id. Ids at the edges of the distance, on either side, survive
// unpacking, copies (each with an id of its own, so a distance that fits
// for one may not for the next), assignment and packing again.
TEST(MessageFields, TreeIdsFarFromTheMessagesOwnIdSurviveCopiesAndPacking)
{
    TestNetwork net;
    cMessage source("far", 3);
    source.setTimestamp(SimTime(0.75));
    for (long long distance :
         {0LL, 1LL, -1LL, static_cast<long long>(INT32_MAX), static_cast<long long>(INT32_MAX) + 1, -static_cast<long long>(INT32_MAX),
          static_cast<long long>(INT32_MIN), static_cast<long long>(INT32_MIN) - 1, 1LL << 40, -(1LL << 40)}) {
        cMessage unpacked;
        long long treeId = unpacked.getId() - distance;
        cMemCommBuffer frame = frameWithTreeId(source, treeId);
        unpacked.parsimUnpack(&frame);
        EXPECT_EQ(unpacked.getTreeId(), treeId) << distance;
        EXPECT_EQ(unpacked.getTimestamp(), SimTime(0.75)) << distance;
        std::unique_ptr<cMessage> copy(unpacked.dup());
        std::unique_ptr<cMessage> copyOfCopy(copy->dup());
        cMessage assigned("assigned");
        assigned = *copyOfCopy;
        for (const cMessage *other : std::vector<const cMessage *>{copy.get(), copyOfCopy.get(), &assigned})
            EXPECT_EQ(other->getTreeId(), treeId) << distance << ", " << other->getName();
        cMemCommBuffer repacked;
        assigned.parsimPack(&repacked);
        cMemCommBuffer expected = frameWithTreeId(assigned, treeId);
        ASSERT_EQ(repacked.getBufferLength(), expected.getBufferLength()) << distance;
        EXPECT_EQ(std::string(repacked.getBuffer(), repacked.getBufferLength()),
                  std::string(expected.getBuffer(), expected.getBufferLength()))
            << distance;
    }
}

// A message unpacked from another partition knows its target only by id;
// it must still reach that module.
// A delayed message is sent when its delay is over; a plain send, now.
TEST_F(Messages, TheSendingTimeIsWhenTheDelayEnds)
{
    s->action = [](Sender *self) {
        self->sendDelayed(new cMessage("delayed"), 1.5, "out");
        self->send(new cMessage("now"), "out");
    };
    net.initialize();
    auto first = static_cast<cMessage *>(net.simulation().takeNextEvent());
    auto second = static_cast<cMessage *>(net.simulation().takeNextEvent());
    EXPECT_STREQ(first->getName(), "now");
    EXPECT_EQ(first->getSendingTime(), SimTime());
    EXPECT_STREQ(second->getName(), "delayed");
    EXPECT_EQ(second->getSendingTime(), SimTime(1.5));
    EXPECT_EQ(second->getArrivalTime(), SimTime(1.5));
    delete first;
    delete second;
}

// A message keeps its sender and arrival modules while they exist; once one
// is deleted, the message names it by id only, and the others still by module.
TEST_F(Messages, ModulesAMessageNamesAreNoneOnceDeleted)
{
    auto gone = new Sender();
    net.simulation().registerComponent(gone);
    int goneId = gone->getId();
    cMessage fromGone("fromGone");
    fromGone.setSentFrom(gone, -1, 0);
    fromGone.setArrival(gone, -1, 0);
    cMessage fromS("fromS");
    fromS.setSentFrom(s, s->gate("out")->getId(), 0);
    fromS.setArrival(node, node->gate("in")->getId(), 0);
    EXPECT_EQ(fromGone.getSenderModule(), gone);
    EXPECT_EQ(fromGone.getArrivalModule(), gone);

    delete gone;
    std::unique_ptr<cMessage> copy(fromGone.dup());
    for (const cMessage *msg : {static_cast<const cMessage *>(&fromGone), static_cast<const cMessage *>(copy.get())}) {
        EXPECT_EQ(msg->getSenderModule(), nullptr) << msg->getName();
        EXPECT_EQ(msg->getArrivalModule(), nullptr) << msg->getName();
        EXPECT_EQ(msg->getSenderModuleId(), goneId) << msg->getName();
        EXPECT_EQ(msg->getArrivalModuleId(), goneId) << msg->getName();
    }
    EXPECT_EQ(fromS.getSenderModule(), s);
    EXPECT_EQ(fromS.getSenderGate(), s->gate("out"));
    EXPECT_EQ(fromS.getArrivalModule(), node);
    EXPECT_EQ(fromS.getArrivalGate(), node->gate("in"));
}

// A failed cast of a component names it by its full path.
TEST_F(Messages, AFailedCastNamesTheComponentByItsPath)
{
    cModule *box = net.add<cModule>("box");
    cModule *inner = net.add<Node>("inner", box);
    try {
        check_and_cast<Sender *>(inner);
        FAIL();
    }
    catch (const cRuntimeError& e) {
        EXPECT_STREQ(e.what(), "check_and_cast(): Cannot cast (kerneltest::Node*)Net.box.inner to type 'kerneltest::Sender *'");
    }
}

TEST_F(Messages, AMessageAddressedByIdReachesItsModule)
{
    s->action = [](Sender *self) { self->sendDelayed(new cMessage("packed"), 1, "out"); };
    net.initialize();
    auto sent = static_cast<cMessage *>(net.simulation().takeNextEvent());
    cMemCommBuffer buffer;
    sent->parsimPack(&buffer);
    delete sent;

    auto unpacked = new cMessage();
    unpacked->parsimUnpack(&buffer);
    net.simulation().insertEvent(unpacked);
    auto byId = new cMessage("byId");
    byId->setArrival(node->getId(), node->gate("in")->getId(), 2);
    net.simulation().insertEvent(byId);
    net.simulation().run();
    EXPECT_EQ(node->arrivals, (std::vector<std::string>{"packed@1 on in", "byId@2 on in"}));
}

TEST(Casts, NullableCastsPassNullThroughAndCheckTheRest)
{
    TestNetwork net;
    cModule *node = net.add<Node>("node");
    EXPECT_EQ(check_and_cast_nullable<Node *>(static_cast<cModule *>(nullptr)), nullptr);
    EXPECT_EQ(check_and_cast_nullable<Node *>(node), node);
    EXPECT_THROW(check_and_cast_nullable<Sender *>(node), cRuntimeError);
    EXPECT_THROW(check_and_cast<Node *>(static_cast<cModule *>(nullptr)), cRuntimeError);
}

// A message class that reaches cObject through a virtual base, which a cast
// must still find (it cannot take the shortcut of a plain conversion).
struct SharedBase : virtual cMessage
{
};
struct Tagged : SharedBase
{
};

// Exact classes, bases of the object's class and classes it is not: the
// shortcut for an exact class must agree with the search it saves.
TEST(Casts, EachCastFindsWhatTheClassHierarchySays)
{
    TestNetwork net;
    Tagged tagged;
    cMessage plain;
    cObject *taggedObject = &tagged;
    cObject *plainObject = &plain;
    EXPECT_EQ(check_and_cast<Tagged *>(taggedObject), &tagged);
    EXPECT_EQ(check_and_cast<SharedBase *>(taggedObject), static_cast<SharedBase *>(&tagged));
    EXPECT_EQ(check_and_cast<cMessage *>(taggedObject), static_cast<cMessage *>(&tagged));
    EXPECT_EQ(check_and_cast<const cMessage *>(plainObject), &plain);
    EXPECT_EQ(check_and_cast<cEvent *>(plainObject), static_cast<cEvent *>(&plain));
    EXPECT_THROW(check_and_cast<Tagged *>(plainObject), cRuntimeError);
    EXPECT_THROW(check_and_cast<cModule *>(taggedObject), cRuntimeError);
    cMessage *asMessage = &tagged;
    EXPECT_EQ(check_and_cast<Tagged *>(asMessage), &tagged);
    EXPECT_THROW(check_and_cast<SharedBase *>(&plain), cRuntimeError);
}

}  // namespace
