// A runtime error about an object names it by class and full path, unless
// the object is the module in whose context the error arises: that one the
// environment names after the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "omnetpp.h"
#include "scriptedmodules.h"

using namespace omnetpp;
using namespace kerneltest;

namespace {

TEST(RuntimeErrors, NameTheObjectTheyAreAboutUnlessItIsTheContextModule)
{
    TestNetwork net;
    cModule *a = net.add<Node>("a");
    cModule *b = net.add<Node>("b");
    {
        cContextSwitcher inA(a);
        cRuntimeError aboutContext(a, "gate \"%s\" already exists", "g");
        EXPECT_STREQ(aboutContext.what(), "gate \"g\" already exists");
        EXPECT_EQ(aboutContext.getFormattedMessage(),
                  "gate \"g\" already exists -- in module (kerneltest::Node) Net.a (id=" + std::to_string(a->getId()) + ")");
        cRuntimeError aboutOther(b, "no gate named \"%s\"", "g");
        EXPECT_STREQ(aboutOther.what(), "(kerneltest::Node)Net.b: no gate named \"g\"");
    }
    EXPECT_THROW(a->gate("nope"), cRuntimeError);
    try {
        a->gate("nope");
    }
    catch (const cRuntimeError& e) {
        EXPECT_STREQ(e.what(), "(kerneltest::Node)Net.a: no gate named \"nope\"");
    }
}

// The kernel's own checks pass the module they are about; the text names
// gates relative to it, and no path twice.
TEST(RuntimeErrors, KernelChecksNameTheModuleTheyAreAbout)
{
    TestNetwork net;
    auto a = net.add<Node>("a");
    auto b = net.add<Node>("b");
    auto c = net.add<Node>("c");
    a->addGate("out", cGate::OUTPUT);
    b->addGate("out", cGate::OUTPUT);
    b->addGate("in", cGate::INPUT);
    c->addGate("in", cGate::INPUT);
    net.connect(a->gate("out"), b->gate("in"));
    auto errorOf = [](const std::function<void()>& action) -> std::string {
        try {
            action();
        }
        catch (const cRuntimeError& e) {
            return e.getFormattedMessage();
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { net.connect(a->gate("out"), c->gate("in")); }), "(kerneltest::Node)Net.a: gate out is already connected");
    EXPECT_EQ(errorOf([&] { net.connect(b->gate("out"), b->gate("in")); }), "(kerneltest::Node)Net.b: gate in is already connected");
}

TEST(RuntimeErrors, APathEndingAtACompoundModuleNamesItAndTheSender)
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    auto box = net.add<cModule>("box");
    s->addGate("out", cGate::OUTPUT);
    box->addGate("in", cGate::INPUT);
    net.connect(s->gate("out"), box->gate("in"));
    s->action = [](Sender *self) { self->send(new cMessage("lost"), "out"); };
    try {
        net.run();
        FAIL() << "no error";
    }
    catch (const cRuntimeError& e) {
        EXPECT_EQ(e.getFormattedMessage(),
                  "(omnetpp::cModule)Net.box: send(): the path from gate Net.s.out ends at gate in of this compound "
                  "module, which leads nowhere -- in module (kerneltest::Sender) Net.s (id=" +
                      std::to_string(s->getId()) + ")");
    }
}

}  // namespace
