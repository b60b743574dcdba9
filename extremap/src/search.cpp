#include "search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

vect fst, cur, dop, min, max;
ctrl dat;
xq_rec xq[kSteps];
int nfunc = 1;
int nf6 = 2;

namespace {

// Forward difference: the two values are subtracted exactly, the quotient is
// rounded once.
float difference(float ahead, float here, float h) {
    return static_cast<float>((static_cast<double>(ahead) - here) / h);
}

// The gradient at p into dat.grad1, dat.grad2 and dat.grad; returns the step
// vector alpha times the gradient.
vect gradient_step(vect p, float alpha) {
    const float h = dat.h;
    const float here = func(p.x, p.y);
    dat.grad1 = difference(func(p.x + h, p.y), here, h);
    dat.grad2 = difference(func(p.x, p.y + h), here, h);
    const double g1 = dat.grad1, g2 = dat.grad2;
    dat.grad = static_cast<float>(std::sqrt(g1 * g1 + g2 * g2));
    return vect(dat.grad1 * alpha, dat.grad2 * alpha);
}

// The run accepts points on the bounds. A point that is not a number, or whose
// F is not, has left every search area: NaN fails every comparison.
bool outside_bounds(vect p, float f) {
    return !(min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && std::isfinite(f));
}

// The step-multiplier search accepts only points strictly inside.
bool inside_box(vect p) { return min.x < p.x && p.x < max.x && min.y < p.y && p.y < max.y; }

enum class trial_end { converged, left_box, unsettled };

struct trial_result {
    trial_end end;
    long steps;
};

// Steps between two looks at whether a trial has come back to a point it had.
constexpr long kLook = 1024;

// One trial of the step-multiplier search from fst with multiplier alm, of at
// most `limit` steps: converged when the gradient norm before a step is at most
// E (that step counted), left_box when the point is no longer strictly inside,
// unsettled when it runs out of steps or has come back to where it was kLook
// steps before. A step depends on nothing but its point, so such a trial
// repeats those steps for ever: a point that stopped moving (its step below the
// spacing of floats there), or one that circles with a period dividing kLook.
trial_result trial(float alm, long limit) {
    vect p = fst;
    long count = 0;
    while (count < limit) {
        const vect mark = p;
        for (const long end = std::min(limit, count + kLook); count < end;) {
            if (!inside_box(p)) return {trial_end::left_box, count};
            p = p - gradient_step(p, alm);
            ++count;
            if (dat.grad <= dat.e) return {trial_end::converged, count};
        }
        if (p.x == mark.x && p.y == mark.y) break;
    }
    return {trial_end::unsettled, count};
}

}  // namespace

const char* func_label(int n) {
    switch (n) {
    case 1: return "F=x1^2-2*x1+16*x2^2-32*x2+18";
    case 2: return "F=2*x1^2-6*x1+7*x2^2-4*x2+10";
    case 3: return "F=24*x1+x2^2-3*x2+2*x1^2";
    default: return "F=0.1*(x1+x2-x1^2-x2^2)+20";
    }
}

float func(float x, float y) { return objective(nfunc, x, y); }

float spartac() {
    dop = gradient_step(cur, dat.alfa);
    cur = dat.fmn == 0 ? cur - dop : cur + dop;
    return func(cur.x, cur.y);
}

Outcome run_descent(void (*segment)(vect from, vect to)) {
    dat.grad = dat.e + 1;
    cur = fst;
    dat.i = 0;
    while (dat.grad > dat.e) {
        if (dat.i == kSteps) return Outcome::table_full;
        const vect previous = cur;
        const float f = spartac();
        xq[dat.i] = {dat.i, cur.x, cur.y, f};
        ++dat.i;
        if (outside_bounds(cur, f)) return Outcome::outside;
        if (segment) segment(previous, cur);
    }
    return Outcome::converged;
}

float run_value() { return dat.i > 0 ? xq[dat.i - 1].func : func(cur.x, cur.y); }

// The trials run with multipliers 0.001, 0.002, ... (alm a float, each
// increment rounded again) until the first one that leaves the box, or until
// the search's bounds end it; alfa Max is then the last multiplier tried that
// did not leave. Among the trials that converge, only a strictly smaller step
// count replaces the best, so the smallest multiplier wins a tie.
alfa_result alfa_search(long bound) {
    alfa_result result{0, 0, 0, 0, 0};
    float alm = 0.001f;
    long best = 10000;
    for (int tried = 0; tried < kTrials && result.steps < bound; ++tried) {
        const trial_result t = trial(alm, std::min(kTrialSteps, bound - result.steps));
        result.steps += t.steps;
        if (t.end == trial_end::left_box) break;
        if (t.end == trial_end::converged) {
            ++result.converged;
            if (t.steps < best) {
                best = t.steps;
                result.optimal = alm;
                result.optimal_steps = static_cast<int>(t.steps);
            }
        }
        alm = static_cast<float>(alm + 0.001);
    }
    result.max = alm - 0.001;
    return result;
}

bool write_data(const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = true;
    for (int k = 0; k < dat.i && ok; ++k)
        ok = std::fprintf(file, "%d %8e %8e %8e\r\n", xq[k].itr, static_cast<double>(xq[k].x1),
                          static_cast<double>(xq[k].x2), static_cast<double>(xq[k].func)) > 0;
    return std::fclose(file) == 0 && ok;
}

void reset_state() {
    nfunc = 1;
    nf6 = 2;
    dat = ctrl{};
    dat.fmn = 0;
    dat.step = -1;
    dat.h = 0.1f;
    dat.e = 0.001f;
    dat.alfa = 0.02f;
    fst = vect(11, 5);
    min = vect(-15, -15);
    max = vect(15, 15);
    cur = dop = vect();
}
