// Random streams and the distributions drawn from them. The contract of a
// stream is checked for every generator; all statistics use fixed seeds, so
// each result is the same on every run.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "omnetpp/cexception.h"
#include "omnetpp/cmemcommbuffer.h"
#include "omnetpp/cmersennetwister.h"
#include "omnetpp/distrib.h"

using namespace omnetpp;

namespace {

constexpr int DRAWS = 20000;

template<typename Rng>
class RngContractTest : public ::testing::Test
{
  protected:
    Rng rng;
};

using Generators = ::testing::Types<cMersenneTwister>;
TYPED_TEST_SUITE(RngContractTest, Generators);

template<typename Rng>
std::vector<uint32_t> firstDraws(Rng& rng, int count)
{
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; i++)
        draws.push_back(rng.intRand());
    return draws;
}

TYPED_TEST(RngContractTest, SameSeedSameSequence)
{
    TypeParam other;
    this->rng.seed(42);
    other.seed(42);
    EXPECT_EQ(firstDraws(this->rng, 1000), firstDraws(other, 1000));
    other.seed(43);
    this->rng.seed(42);
    EXPECT_NE(firstDraws(this->rng, 10), firstDraws(other, 10));
}

TYPED_TEST(RngContractTest, InitializeGivesEachSeedSetAndStreamItsOwnSequence)
{
    constexpr int numRngs = 4;
    std::set<std::vector<uint32_t>> sequences;
    for (int seedSet = 0; seedSet < 5; seedSet++) {
        for (int rngId = 0; rngId < numRngs; rngId++) {
            this->rng.initialize(seedSet, rngId, numRngs);
            std::vector<uint32_t> draws = firstDraws(this->rng, 5);
            TypeParam again;
            again.initialize(seedSet, rngId, numRngs);
            EXPECT_EQ(firstDraws(again, 5), draws) << seedSet << "/" << rngId;
            sequences.insert(draws);
        }
    }
    EXPECT_EQ(sequences.size(), 5u * numRngs);
}

TYPED_TEST(RngContractTest, InitializeRejectsImpossibleStreams)
{
    EXPECT_THROW(this->rng.initialize(0, 2, 2), cRuntimeError);
    EXPECT_THROW(this->rng.initialize(0, -1, 2), cRuntimeError);
    EXPECT_THROW(this->rng.initialize(-1, 0, 2), cRuntimeError);
    EXPECT_THROW(this->rng.initialize(INT_MAX, 1, 4), cRuntimeError);
}

TYPED_TEST(RngContractTest, CountsEveryNumberDrawnSinceSeeding)
{
    this->rng.seed(7);
    this->rng.intRand();
    this->rng.doubleRand();
    this->rng.doubleRandNonz();
    this->rng.doubleRandIncl1();
    EXPECT_EQ(this->rng.getNumbersDrawn(), 4u);
    this->rng.seed(7);
    EXPECT_EQ(this->rng.getNumbersDrawn(), 0u);
}

// A stream whose state another process holds: the first draw of any kind
// fetches it, and takes its number from it, also where the fetched state
// must renew its words first (position 624); without a source, or with
// one that brings no state, draws go on from the stream's own state.
TYPED_TEST(RngContractTest, AStateElsewhereIsFetchedBeforeTheNextDraw)
{
    struct Source : cRNGStateSource
    {
        cRNG *rng = nullptr;
        cMemCommBuffer *state = nullptr;
        int fetches = 0;
        void fetchState() override
        {
            ++fetches;
            if (state)
                rng->unpackState(state);
        }
    };
    using Draw = double (*)(cRNG&);
    const std::pair<const char *, Draw> draws[] = {
        {"intRand", [](cRNG& r) { return static_cast<double>(r.intRand()); }},
        {"intRand(n)", [](cRNG& r) { return static_cast<double>(r.intRand(1000)); }},
        {"doubleRand", [](cRNG& r) { return r.doubleRand(); }},
        {"doubleRandNonz", [](cRNG& r) { return r.doubleRandNonz(); }},
        {"doubleRandIncl1", [](cRNG& r) { return r.doubleRandIncl1(); }},
    };
    for (int position : {0, 5, 623, 624}) {
        for (const auto& [name, draw] : draws) {
            SCOPED_TRACE(std::string(name) + " at position " + std::to_string(position));
            TypeParam holder;
            holder.seed(11);
            firstDraws(holder, position);
            cMemCommBuffer packed;
            holder.packState(&packed);
            std::vector<double> expected;
            for (int i = 0; i < 3; ++i)
                expected.push_back(draw(holder));

            this->rng.seed(99);
            Source source;
            source.rng = &this->rng;
            source.state = &packed;
            this->rng.setStateElsewhere(&source);
            std::vector<double> got;
            for (int i = 0; i < 3; ++i)
                got.push_back(draw(this->rng));
            EXPECT_EQ(got, expected);
            EXPECT_EQ(source.fetches, 1);
            EXPECT_EQ(this->rng.getNumbersDrawn(), holder.getNumbersDrawn());

            TypeParam own;
            own.seed(99);
            this->rng.seed(99);
            Source empty;
            this->rng.setStateElsewhere(&empty);
            EXPECT_EQ(draw(this->rng), draw(own));
            EXPECT_EQ(empty.fetches, 1);
            this->rng.setStateElsewhere(&empty);
            this->rng.setStateElsewhere(nullptr);
            EXPECT_EQ(draw(this->rng), draw(own));
            EXPECT_EQ(empty.fetches, 1);
        }
    }
}

TYPED_TEST(RngContractTest, IntRandOfNStaysInRange)
{
    this->rng.seed(1);
    for (uint32_t n : {1u, 2u, 3u, 7u, 1000u, 0x80000001u, UINT32_MAX}) {
        for (int i = 0; i < 2000; i++)
            ASSERT_LT(this->rng.intRand(n), n) << n;
    }
    EXPECT_LE(this->rng.intRand(), this->rng.intRandMax());
    EXPECT_THROW(this->rng.intRand(0), cRuntimeError);
}

TYPED_TEST(RngContractTest, IntRandOfNHasNoModuloBias)
{
    // For n = 3 * 2^30, taking the raw draw modulo n would put half the
    // results below 2^30 instead of a third.
    this->rng.seed(2);
    const uint32_t n = 3u << 30;
    int low = 0;
    for (int i = 0; i < DRAWS; i++)
        low += this->rng.intRand(n) < (1u << 30);
    EXPECT_NEAR(low / double(DRAWS), 1.0 / 3.0, 0.02);
}

TYPED_TEST(RngContractTest, IntRandOfNReachesEveryValue)
{
    this->rng.seed(3);
    std::vector<int> counts(10);
    for (int i = 0; i < DRAWS; i++)
        counts[this->rng.intRand(10)]++;
    for (int count : counts)
        EXPECT_NEAR(count, DRAWS / 10, DRAWS / 50);
}

TYPED_TEST(RngContractTest, DoublesStayInTheirIntervals)
{
    this->rng.seed(4);
    double sum = 0;
    for (int i = 0; i < DRAWS; i++) {
        double r = this->rng.doubleRand();
        ASSERT_TRUE(r >= 0.0 && r < 1.0) << r;
        double nonz = this->rng.doubleRandNonz();
        ASSERT_TRUE(nonz > 0.0 && nonz < 1.0) << nonz;
        double incl1 = this->rng.doubleRandIncl1();
        ASSERT_TRUE(incl1 >= 0.0 && incl1 <= 1.0) << incl1;
        sum += r;
    }
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
}

TYPED_TEST(RngContractTest, DoubleRandUsesTheWholeRawWord)
{
    TypeParam twin;
    this->rng.seed(5);
    twin.seed(5);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(this->rng.doubleRand() * (double(this->rng.intRandMax()) + 1.0), double(twin.intRand()));
}

TEST(MersenneTwisterTest, MatchesTheReferenceSequence)
{
    cMersenneTwister rng;
    rng.seed(5489);
    uint32_t value = 0;
    for (int i = 0; i < 10000; i++)
        value = rng.intRand();
    EXPECT_EQ(value, 4123659995u);
}

TEST(MersenneTwisterTest, StartsFromTheDefaultSeed)
{
    cMersenneTwister fresh, seeded;
    seeded.seed(5489);
    EXPECT_EQ(firstDraws(fresh, 700), firstDraws(seeded, 700));
    EXPECT_EQ(seeded.intRandMax(), UINT32_MAX);
}

class DistributionTest : public ::testing::Test
{
  protected:
    cMersenneTwister rng;
    void SetUp() override { rng.seed(12345); }

    template<typename Draw>
    std::vector<double> sample(Draw draw)
    {
        std::vector<double> values;
        for (int i = 0; i < DRAWS; i++)
            values.push_back(draw());
        return values;
    }
};

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / values.size();
}

double stddev(const std::vector<double>& values)
{
    double m = mean(values), squares = 0;
    for (double v : values)
        squares += (v - m) * (v - m);
    return std::sqrt(squares / (values.size() - 1));
}

TEST_F(DistributionTest, UniformCoversItsRange)
{
    std::vector<double> values = sample([this] { return uniform(&rng, 2.0, 4.0); });
    for (double v : values)
        ASSERT_TRUE(v >= 2.0 && v < 4.0) << v;
    EXPECT_NEAR(mean(values), 3.0, 0.02);
    EXPECT_NEAR(stddev(values), 2.0 / std::sqrt(12.0), 0.01);
    EXPECT_EQ(uniform(&rng, 1.5, 1.5), 1.5);
    EXPECT_THROW(uniform(&rng, 4.0, 2.0), cRuntimeError);
}

TEST_F(DistributionTest, ExponentialHasItsMean)
{
    std::vector<double> values = sample([this] { return exponential(&rng, 2.5); });
    for (double v : values)
        ASSERT_TRUE(v >= 0 && std::isfinite(v)) << v;
    EXPECT_NEAR(mean(values), 2.5, 0.1);
    EXPECT_NEAR(stddev(values), 2.5, 0.1);
}

TEST_F(DistributionTest, NormalHasItsMeanAndDeviation)
{
    std::vector<double> values = sample([this] { return normal(&rng, -3.0, 2.0); });
    EXPECT_NEAR(mean(values), -3.0, 0.05);
    EXPECT_NEAR(stddev(values), 2.0, 0.05);
}

TEST_F(DistributionTest, TruncnormalIsNeverNegative)
{
    std::vector<double> values = sample([this] { return truncnormal(&rng, 0.5, 1.0); });
    for (double v : values)
        ASSERT_GE(v, 0.0);
    EXPECT_GT(mean(values), 0.5);
}

TEST_F(DistributionTest, IntuniformIncludesBothEnds)
{
    std::vector<int> counts(5);
    for (int i = 0; i < DRAWS; i++) {
        int v = intuniform(&rng, -2, 2);
        ASSERT_TRUE(v >= -2 && v <= 2) << v;
        counts[v + 2]++;
    }
    for (int count : counts)
        EXPECT_NEAR(count, DRAWS / 5, DRAWS / 50);
    EXPECT_EQ(intuniform(&rng, 7, 7), 7);
    EXPECT_THROW(intuniform(&rng, 3, 2), cRuntimeError);
}

TEST_F(DistributionTest, IntuniformOverTheWholeIntRange)
{
    int negatives = 0;
    for (int i = 0; i < DRAWS; i++)
        negatives += intuniform(&rng, INT_MIN, INT_MAX) < 0;
    EXPECT_NEAR(negatives / double(DRAWS), 0.5, 0.02);
    for (int i = 0; i < 100; i++)
        EXPECT_GE(intuniform(&rng, INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST_F(DistributionTest, BernoulliFollowsItsProbability)
{
    struct Case
    {
        double p;
        double low, high;
    };
    for (const Case& c : {Case{0.0, 0.0, 0.0}, Case{1.0, 1.0, 1.0}, Case{0.3, 0.28, 0.32}}) {
        std::vector<double> values = sample([&] { return double(bernoulli(&rng, c.p)); });
        for (double v : values)
            ASSERT_TRUE(v == 0.0 || v == 1.0);
        EXPECT_GE(mean(values), c.low) << c.p;
        EXPECT_LE(mean(values), c.high) << c.p;
    }
}

TEST_F(DistributionTest, SimTimeVariates)
{
    const SimTime a(1, SIMTIME_MS), b(3, SIMTIME_MS);
    std::vector<double> uniforms = sample([&] {
        SimTime t = uniform(&rng, a, b);
        EXPECT_TRUE(t >= a && t <= b) << t;
        return t.dbl();
    });
    EXPECT_NEAR(mean(uniforms), 0.002, 0.00002);
    EXPECT_THROW(uniform(&rng, b, a), cRuntimeError);

    std::vector<double> exponentials = sample([&] {
        SimTime t = exponential(&rng, SimTime(0.5));
        EXPECT_GE(t, SIMTIME_ZERO);
        return t.dbl();
    });
    EXPECT_NEAR(mean(exponentials), 0.5, 0.02);
}

// The C++ library's MT19937 is the published generator; each variate must be
// the published transformation of its raw words, drawn in the same order.
TEST(DistributionReferenceTest, VariatesAreTheReferenceTransformationsOfTheRawWords)
{
    struct Case
    {
        const char *name;
        double (*variate)(cRNG *);
        double (*reference)(std::mt19937&);
    };
    auto unit = [](std::mt19937& mt) { return mt() / 4294967296.0; };
    static double (*const u)(std::mt19937&) = +unit;
    const Case cases[] = {
        {"exponential", [](cRNG *r) { return exponential(r, 2.0); }, [](std::mt19937& mt) { return -2.0 * std::log(1 - u(mt)); }},
        {"intuniform", [](cRNG *r) { return double(intuniform(r, 10, 110)); },
         [](std::mt19937& mt) {
             uint32_t x;
             do
                 x = mt() & 127;
             while (x > 100);
             return 10.0 + x;
         }},
        {"normal", [](cRNG *r) { return normal(r, 1.0, 3.0); },
         [](std::mt19937& mt) {
             double a = 1 - u(mt), b = 1 - u(mt);
             return 1.0 + 3.0 * (std::sqrt(-2 * std::log(a)) * std::cos(2 * 3.14159265358979323846 * b));
         }},
        {"geometric", [](cRNG *r) { return double(geometric(r, 0.2)); },
         [](std::mt19937& mt) { return std::floor(std::log(1 - u(mt)) / std::log(0.8)); }},
        {"bernoulli", [](cRNG *r) { return double(bernoulli(r, 0.7)); }, [](std::mt19937& mt) { return 0.7 > u(mt) ? 1.0 : 0.0; }},
        {"cauchy", [](cRNG *r) { return cauchy(r, 1.0, 2.0); },
         [](std::mt19937& mt) { return 1.0 + 2.0 * std::tan(3.14159265358979323846 * u(mt)); }},
        {"pareto_shifted", [](cRNG *r) { return pareto_shifted(r, 2.0, 3.0, 1.0); },
         [](std::mt19937& mt) { return 3.0 / std::pow(1 - u(mt), 0.5) - 1.0; }},
        {"exponential of a time", [](cRNG *r) { return exponential(r, SimTime(0.5)).dbl(); },
         [](std::mt19937& mt) { return SimTime(-0.5 * std::log(1 - u(mt))).dbl(); }},
    };
    for (const Case& c : cases) {
        cMersenneTwister rng;
        rng.seed(0);
        std::mt19937 reference(0);
        for (int i = 0; i < 200; i++)
            ASSERT_DOUBLE_EQ(c.variate(&rng), c.reference(reference)) << c.name << " draw " << i;
    }
}

// A stream that returns one given value, to see a variate's formula alone
class FixedDraw : public cMersenneTwister
{
  public:
    explicit FixedDraw(double u) : value(u) {}
    double doubleRand() override { return value; }

  private:
    double value;
};

TEST(DistributionReferenceTest, ExponentialInvertsOneMinusTheDraw)
{
    // -log(u) would give 0.16928797123610656 for this draw
    FixedDraw rng(std::exp(-0.16928797123610656));
    EXPECT_NEAR(exponential(&rng, 1.0), 1.8596042120746687, 1e-9);
}

TEST_F(DistributionTest, TheOtherDistributionsHaveTheirMeans)
{
    struct Case
    {
        const char *name;
        double (*variate)(cRNG *);
        double mean;
    };
    const Case cases[] = {
        {"gamma_d(3, 2)", [](cRNG *r) { return gamma_d(r, 3, 2); }, 6},
        {"gamma_d(0.5, 2)", [](cRNG *r) { return gamma_d(r, 0.5, 2); }, 1},
        {"beta(2, 6)", [](cRNG *r) { return beta(r, 2, 6); }, 0.25},
        {"erlang_k(3, 1.5)", [](cRNG *r) { return erlang_k(r, 3, 1.5); }, 1.5},
        {"chi_square(4)", [](cRNG *r) { return chi_square(r, 4); }, 4},
        {"chi_square(3)", [](cRNG *r) { return chi_square(r, 3); }, 3},
        {"student_t(5)", [](cRNG *r) { return student_t(r, 5); }, 0},
        {"triang(0, 1, 5)", [](cRNG *r) { return triang(r, 0, 1, 5); }, 2},
        {"lognormal(0, 0.5)", [](cRNG *r) { return lognormal(r, 0, 0.5); }, std::exp(0.125)},
        {"weibull(2, 1)", [](cRNG *r) { return weibull(r, 2, 1); }, 2},
        {"intuniformexcl(0, 4)", [](cRNG *r) { return double(intuniformexcl(r, 0, 4)); }, 1.5},
        {"binomial(10, 0.3)", [](cRNG *r) { return double(binomial(r, 10, 0.3)); }, 3},
        {"geometric(0.25)", [](cRNG *r) { return double(geometric(r, 0.25)); }, 3},
        {"negbinomial(2, 0.5)", [](cRNG *r) { return double(negbinomial(r, 2, 0.5)); }, 2},
        {"poisson(3.5)", [](cRNG *r) { return double(poisson(r, 3.5)); }, 3.5},
        {"poisson(80)", [](cRNG *r) { return double(poisson(r, 80)); }, 80},
        {"truncnormal of a time", [](cRNG *r) { return truncnormal(r, SimTime(1), SimTime(0.5)).dbl(); }, 1.0085},
    };
    for (const Case& c : cases) {
        std::vector<double> values = sample([&] { return c.variate(&rng); });
        EXPECT_NEAR(mean(values), c.mean, 0.03 * std::max(1.0, c.mean)) << c.name;
    }
    EXPECT_THROW(intuniformexcl(&rng, 3, 3), cRuntimeError);
    EXPECT_THROW(triang(&rng, 0, 5, 1), cRuntimeError);
    EXPECT_THROW(gamma_d(&rng, 0, 1), cRuntimeError);
    EXPECT_THROW(poisson(&rng, 0), cRuntimeError);
}

TEST_F(DistributionTest, SameSeedSameVariates)
{
    cMersenneTwister other;
    other.seed(12345);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(normal(&rng, 0, 1), normal(&other, 0, 1));
        EXPECT_EQ(exponential(&rng, 1), exponential(&other, 1));
        EXPECT_EQ(intuniform(&rng, 0, 99), intuniform(&other, 0, 99));
    }
}

}  // namespace
