#include "search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string shown(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

class Search : public ::testing::Test {
protected:
    void SetUp() override { reset_state(); }
};

TEST_F(Search, InitialValuesConvergeIn244StepsAtTheSettlingPoint) {
    EXPECT_EQ(run_descent(), Outcome::converged);
    ASSERT_EQ(dat.i, 244);
    for (int k = 0; k < dat.i; ++k) ASSERT_EQ(xq[k].itr, k);
    EXPECT_EQ(shown("%1.3e", cur.x), "9.505e-01");
    EXPECT_EQ(shown("%1.3e", cur.y), "9.500e-01");
    EXPECT_EQ(shown("%1.3e", xq[243].func), "1.042e+00");
    EXPECT_EQ(xq[243].x1, cur.x);
    EXPECT_EQ(xq[243].x2, cur.y);
    EXPECT_LE(dat.grad, dat.e);
    EXPECT_FLOAT_EQ(dat.alfa, 0.02f);   // the run leaves the parameters alone
}

// The first step by hand: g1 = (F(11.1, 5) - F(11, 5)) / 0.1 = 20.1 and
// g2 = (F(11, 5.1) - F(11, 5)) / 0.1 = 129.6, times alfa 0.02.
TEST_F(Search, OneStepMovesAgainstTheForwardDifferenceGradient) {
    cur = fst;
    const float f = spartac();
    EXPECT_NEAR(dat.grad1, 20.1, 1e-3);
    EXPECT_NEAR(dat.grad2, 129.6, 1e-3);
    EXPECT_NEAR(dat.grad, std::sqrt(20.1 * 20.1 + 129.6 * 129.6), 1e-3);
    EXPECT_NEAR(dop.x, 0.402, 1e-5);
    EXPECT_NEAR(dop.y, 2.592, 1e-4);
    EXPECT_NEAR(cur.x, 10.598, 1e-5);
    EXPECT_NEAR(cur.y, 2.408, 1e-4);
    EXPECT_EQ(f, func(cur.x, cur.y));
    dat.fmn = 1;
    cur = fst;
    spartac();
    EXPECT_NEAR(cur.x, 11.402, 1e-5);   // a maximum search climbs
}

TEST_F(Search, FunctionsInTheOrderOfTheirLabels) {
    struct Case {
        int n;
        float x, y, f;
        const char* label;
    } cases[] = {
        {1, 1, 1, 1, "F=x1^2-2*x1+16*x2^2-32*x2+18"},
        {2, 1.5f, 2.0f / 7, 5.5f - 4.0f / 7, "F=2*x1^2-6*x1+7*x2^2-4*x2+10"},
        {3, -6, 1.5f, -74.25f, "F=24*x1+x2^2-3*x2+2*x1^2"},
        {4, 0.5f, 0.5f, 20.05f, "F=0.1*(x1+x2-x1^2-x2^2)+20"},
    };
    for (const Case& c : cases) {
        nfunc = c.n;
        EXPECT_FLOAT_EQ(func(c.x, c.y), c.f) << c.n;
        EXPECT_STREQ(func_label(c.n), c.label);
    }
}

// Function 4 scales by the double 0.1; with the float 0.1f the second step of
// its ascent would already differ in the digits of the file.
TEST_F(Search, Function4ScalesByTheDoubleConstant) {
    nfunc = 4;
    dat.fmn = 1;
    EXPECT_EQ(run_descent(), Outcome::converged);
    char line[96];
    std::snprintf(line, sizeof line, "%d %8e %8e %8e", xq[1].itr, static_cast<double>(xq[1].x1),
                  static_cast<double>(xq[1].x2), static_cast<double>(xq[1].func));
    EXPECT_STREQ(line, "1 1.091577e+01 4.963673e+00 7.208739e+00");
    EXPECT_EQ(dat.i, 1932);
}

TEST_F(Search, OutcomesOfTheOtherFunctionsAndDirections) {
    struct Case {
        int n, fmn;
        Outcome outcome;
    } cases[] = {
        {1, 1, Outcome::outside},  {2, 1, Outcome::outside},   {3, 1, Outcome::outside},
        {4, 0, Outcome::outside},  {2, 0, Outcome::converged}, {3, 0, Outcome::converged},
        {4, 1, Outcome::converged},
    };
    for (const Case& c : cases) {
        reset_state();
        nfunc = c.n;
        dat.fmn = c.fmn;
        EXPECT_EQ(run_descent(), c.outcome) << "function " << c.n << " fmn " << c.fmn;
        if (c.outcome == Outcome::outside) {
            EXPECT_LT(dat.i, 100) << c.n;
            const xq_rec& last = xq[dat.i - 1];   // the outside point stays in the table
            EXPECT_TRUE(last.x1 < -15 || last.x1 > 15 || last.x2 < -15 || last.x2 > 15) << c.n;
        }
    }
    // Where the forward differences vanish: x1 = (6 - 2h) / 4, x2 = (4 - 7h) / 14 for
    // function 2; x1 = (-24 - 2h) / 4, x2 = (3 - h) / 2 for 3; (1 - h) / 2 for 4.
    struct Settle {
        int n, fmn;
        float x, y;
    } settles[] = {{2, 0, 1.45f, 0.2357f}, {3, 0, -6.05f, 1.45f}, {4, 1, 0.45f, 0.45f}};
    for (const Settle& s : settles) {
        reset_state();
        nfunc = s.n;
        dat.fmn = s.fmn;
        run_descent();
        EXPECT_NEAR(cur.x, s.x, 0.01) << s.n;
        EXPECT_NEAR(cur.y, s.y, 0.01) << s.n;
    }
}

TEST_F(Search, StartOutsideGivesOneRecord) {
    fst = vect(16, 5);
    EXPECT_EQ(run_descent(), Outcome::outside);
    EXPECT_EQ(dat.i, 1);
    EXPECT_EQ(xq[0].itr, 0);
}

// E + 1 rounds to E for an E this large: the run ends before its first step,
// and its result is the start point.
TEST_F(Search, RunThatEndsBeforeItsFirstStepResultsInTheStartPoint) {
    for (const float e : {1e8f, 1e30f}) {
        reset_state();
        dat.e = e;
        EXPECT_EQ(run_descent(), Outcome::converged) << e;
        EXPECT_EQ(dat.i, 0) << e;
        EXPECT_EQ(cur.x, 11) << e;
        EXPECT_EQ(cur.y, 5) << e;
        EXPECT_EQ(run_value(), func(11, 5)) << e;
    }
    reset_state();
    run_descent();
    EXPECT_EQ(run_value(), xq[243].func);
}

// With bounds of +-1e38 nothing is out of bounds, but a point can stop being
// a number (the differences of two infinite F values) or have an infinite F.
TEST_F(Search, PointsThatAreNotFiniteHaveLeftTheArea) {
    struct Case {
        const char* what;
        vect start;
        float alfa;
    } cases[] = {
        {"not a number", vect(1e19f, 1e19f), 0.02f},
        {"F infinite", vect(1000, 1), 1e17f},
    };
    for (const Case& c : cases) {
        reset_state();
        min = vect(-1e38f, -1e38f);
        max = vect(1e38f, 1e38f);
        fst = c.start;
        dat.alfa = c.alfa;
        static int segments;
        segments = 0;
        EXPECT_EQ(run_descent([](vect, vect) { ++segments; }), Outcome::outside) << c.what;
        EXPECT_EQ(dat.i, 1) << c.what;
        EXPECT_EQ(segments, 0) << c.what;
        EXPECT_FALSE(std::isfinite(xq[0].func)) << c.what;
    }
}

TEST_F(Search, SegmentsAreReportedForInsideStepsOnly) {
    static int segments;
    static vect first_from;
    segments = 0;
    run_descent([](vect from, vect) {
        if (segments++ == 0) first_from = from;
    });
    EXPECT_EQ(segments, 244);
    EXPECT_EQ(first_from.x, 11);
    EXPECT_EQ(first_from.y, 5);
    reset_state();
    dat.fmn = 1;
    segments = 0;
    run_descent([](vect, vect) { ++segments; });
    EXPECT_EQ(segments, dat.i - 1);   // not the step to the outside point
}

// Function 3 from (0, 0) with alfa 0.49 circles its settling point with a
// gradient norm just above E: the full step table ends the run.
TEST_F(Search, RunEndsWhenTheStepTableIsFull) {
    nfunc = 3;
    fst = vect(0, 0);
    dat.alfa = 0.49f;
    EXPECT_EQ(run_descent(), Outcome::table_full);
    EXPECT_EQ(dat.i, kSteps);
    EXPECT_EQ(xq[kSteps - 1].itr, kSteps - 1);
    EXPECT_GT(dat.grad, dat.e);
    EXPECT_NEAR(cur.x, -6.05, 0.01);
}

TEST_F(Search, StepMultipliersOfTheInitialValues) {
    const alfa_result r = alfa_search();
    EXPECT_EQ(shown("%f", r.max), "0.062000");
    EXPECT_EQ(shown("%.4f", r.optimal), "0.0570");
    EXPECT_EQ(r.optimal_steps, 83);
    EXPECT_FLOAT_EQ(dat.alfa, 0.02f);
    EXPECT_EQ(cur.x, 0);   // the search works on its own point
}

// 0.057 and 0.058 converge in the same number of steps; the smaller one is the
// answer above.
TEST_F(Search, TieOfFewestStepsGoesToTheSmallerMultiplier) {
    float alm = 0.001f;
    for (int k = 1; k < 57; ++k) alm = static_cast<float>(alm + 0.001);
    dat.alfa = alm;
    run_descent();
    const int at57 = dat.i;
    dat.alfa = static_cast<float>(alm + 0.001);
    run_descent();
    EXPECT_EQ(dat.i, at57);
    EXPECT_EQ(at57, 83);
}

TEST_F(Search, StepMultiplierSearchEnds) {
    struct Case {
        const char* what;
        int n;
        vect start;
        float e;
        const char* max;
        const char* optimal;
        int steps;
        int converged;
    } cases[] = {
        // The start on a bound fails the strict box test at once.
        {"start on a bound", 1, vect(15, 5), 0.001f, "0.000000", "0.0000", 0, 0},
        // Descending the dome leaves the box already with 0.001.
        {"first trial leaves", 4, vect(11, 5), 0.001f, "0.000000", "0.0000", 0, 0},
        // The trials of 0.001 to 0.005 stop moving before the norm gets to 1e-5
        // (the step falls below the spacing of floats): passed over, not the end.
        {"stalled trials are passed over", 1, vect(11, 5), 1e-5f, "0.062000", "0.0580", 115, 57},
        // A negative E is never reached; the search still ends where 0.063 leaves.
        {"no trial converges", 1, vect(11, 5), -1, "0.062000", "0.0000", 0, 0},
        // From 0.449 on the trials circle for ever; 0.5 is the first to leave.
        // Each circling trial ends within 2048 steps, back where it was.
        {"circling trials are passed over", 3, vect(0, 0), 0.001f, "0.499997", "0.2930", 10, 472},
        // Every trial converges at its first step and none leaves the box.
        {"every trial converges at once", 1, vect(11, 5), 1000, "0.999991", "0.0010", 1, kTrials},
    };
    for (const Case& c : cases) {
        reset_state();
        nfunc = c.n;
        fst = c.start;
        dat.e = c.e;
        const alfa_result r = alfa_search();
        EXPECT_EQ(shown("%f", r.max), c.max) << c.what;
        EXPECT_EQ(shown("%.4f", r.optimal), c.optimal) << c.what;
        EXPECT_EQ(r.optimal_steps, c.steps) << c.what;
        EXPECT_EQ(r.converged, c.converged) << c.what;
        EXPECT_LE(r.steps, kSearchSteps) << c.what;
    }
}

// The search from the initial values makes 24091 steps in all; a smaller
// bound on them ends it early, with the last multiplier tried as alfa Max,
// also when that trial was cut short.
TEST_F(Search, StepMultiplierSearchStopsAtItsBound) {
    struct Case {
        long bound;
        const char* max;
        const char* optimal;
        int converged;
        long steps;
    } cases[] = {
        {1000, "0.001000", "0.0000", 0, 1000},   // inside the first trial
        {5000, "0.002000", "0.0010", 1, 5000},
        {20000, "0.033000", "0.0320", 32, 20000},
        {kSearchSteps, "0.062000", "0.0570", 62, 24091},
    };
    for (const Case& c : cases) {
        const alfa_result r = alfa_search(c.bound);
        EXPECT_EQ(r.steps, c.steps) << c.bound;
        EXPECT_EQ(shown("%f", r.max), c.max) << c.bound;
        EXPECT_EQ(shown("%.4f", r.optimal), c.optimal) << c.bound;
        EXPECT_EQ(r.converged, c.converged) << c.bound;
    }
}

TEST_F(Search, StartOnABoundIsAcceptedByTheRun) {
    fst = vect(15, 5);
    EXPECT_EQ(run_descent(), Outcome::converged);
    EXPECT_GT(dat.i, 1);
}

std::string file_text(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The test's own file in the working folder, removed however the test ends.
struct scratch_file {
    const char* path = "extremap_data_test.txt";
    ~scratch_file() { std::remove(path); }
};

TEST_F(Search, DataFileHasOneCrLfLinePerRecord) {
    run_descent();
    const scratch_file file;
    ASSERT_TRUE(write_data(file.path));
    const std::string text = file_text(file.path);
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line, '\n')) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << n;
        int itr = -1;
        double x1, x2, f;
        char end = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %le %le %le%c", &itr, &x1, &x2, &f, &end), 5) << line;
        ASSERT_EQ(itr, n);
        ++n;
    }
    EXPECT_EQ(n, 244);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "0 1.059800e+01 2.408008e+00 1.248413e+02\r\n");
    EXPECT_NE(text.find("243 9.504745e-01 9.499999e-01 1.042454e+00\r\n"), std::string::npos);
}

TEST_F(Search, DataFileBeforeAnyRunIsEmptyAndOverwritten) {
    const scratch_file file;
    run_descent();
    ASSERT_TRUE(write_data(file.path));
    dat.i = 0;
    ASSERT_TRUE(write_data(file.path));
    EXPECT_EQ(file_text(file.path), "");
}

TEST_F(Search, DataFileThatCannotBeWrittenIsReported) {
    run_descent();
    EXPECT_FALSE(write_data("."));            // a folder
    EXPECT_FALSE(write_data("/dev/full"));    // every write fails
    EXPECT_FALSE(write_data("no-such-folder/data"));
}

}  // namespace
