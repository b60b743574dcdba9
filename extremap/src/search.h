// The search of extremap: the four objective functions, the gradient step, the
// descent run with its step table, the step-multiplier search and the file of
// steps. No drawing here; the screens read and set these globals directly.
#pragma once

// A point or vector of the plane: x is x1, y is x2.
class vect {
public:
    float y = 0;
    float x = 0;

    vect() = default;
    vect(float x1, float x2) : y(x2), x(x1) {}

    vect operator+(vect b) const { return vect(x + b.x, y + b.y); }
    vect operator-(vect b) const { return vect(x - b.x, y - b.y); }
};

struct ctrl {
    float grad;    // norm of the last gradient, the stopping quantity
    float grad1;   // its component along x1
    float grad2;   // its component along x2
    float e;       // accuracy E
    float alfa;    // step multiplier of the descent
    float h;       // finite-difference step
    float step;    // band width of the level picture, -1 for AUTO
    float stepx;   // grid spacing of the last picture along x1
    float stepy;   // and along x2
    int flg;       // 1 while the level picture is on screen
    int i;         // records written to xq by the last run
    int fmn;       // 0 minimum (descent), 1 maximum (ascent)
};

struct xq_rec {
    int itr;
    float x1;
    float x2;
    float func;
};

inline constexpr int kSteps = 3000;   // records of xq; a run stops when they are used up

extern vect fst, cur, dop, min, max;
extern ctrl dat;
extern xq_rec xq[kSteps];
extern int nfunc;
extern int nf6;

// The label of function n (1..4) as every screen shows it.
const char* func_label(int n);

// F of function n at x1 = x, x2 = y: the computation in the order of the
// labels, functions 1 to 3 in single precision, function 4 scaled by the
// double 0.1. Inline, so that a loop over many points of one function computes
// it in place.
inline float objective(int n, float x, float y) {
    switch (n) {
    case 1: return x * x - x * 2 + y * (y * 16) - y * 32 + 18;
    case 2: return x * (x * 2) - x * 6 + y * (y * 7) - y * 4 + 10;
    case 3: return y * y + x * 24 - y * 3 + x * (x * 2);
    default: return static_cast<float>((x + y - x * x - y * y) * 0.1 + 20);
    }
}

// F of the selected function at x1 = x, x2 = y.
float func(float x, float y);

// One gradient step from cur; returns F at the new cur.
float spartac();

enum class Outcome { converged, outside, table_full };

// The descent run from fst. After each step that stays inside the bounds,
// `segment` (when given) gets the previous and the new point. A point that is
// not finite, or whose F is not, is outside.
Outcome run_descent(void (*segment)(vect from, vect to) = nullptr);

// F at the end of the last run: that of its last record, or of its start
// point when it ended before its first step (an E so large that E + 1 rounds
// to E).
float run_value();

// The step-multiplier search for the current function, start point, h, E and
// bounds (descent only). The multipliers 0.001, 0.002, ... are tried until the
// first whose trial leaves the box; a trial that settles nowhere inside the box
// has not converged and is passed over. The whole search is bounded: at most
// kTrials multipliers, kTrialSteps steps for one trial and `bound` steps in
// all, whichever ends it first.
struct alfa_result {
    double max;        // alfa Max: the multiplier before the one that left the box
    float optimal;     // alfa Optimalnoe, valid when optimal_steps > 0
    int optimal_steps; // steps of that trial, 0 when no trial converged in fewer than 10000
    int converged;     // trials that converged
    long steps;        // steps made by the whole search
};
inline constexpr long kTrialSteps = 100000;     // a trial not settled by then has not converged
inline constexpr int kTrials = 1000;            // multipliers tried at most: 0.001 up to about 1
inline constexpr long kSearchSteps = 10000000;  // steps of all trials together
alfa_result alfa_search(long bound = kSearchSteps);

// Writes records 0 .. dat.i - 1 of xq to `path`, CR LF after each line.
// False when the file cannot be created or written.
bool write_data(const char* path);

// The program-start values of every variable above.
void reset_state();
