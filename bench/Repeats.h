#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// Figures taken from repeated runs rather than one: on a shared machine one scheduling hiccup moves
// a single run by half again, and a goal decided on it flaps. A ratio is the median of the ratios of
// repeated pairs (the measured road and its reference run one after the other, the one that goes
// first alternating), so that whatever else the machine does at the time weighs on both sides of a
// pair alike; a figure without a reference run is the median of repeated runs.
namespace ambrel::bench {

// The median of a set of figures and how far they spread: the middle half (between the quartiles)
// and the whole range.
struct Spread {
    double median = 0;
    double lowerQuartile = 0;
    double upperQuartile = 0;
    double lowest = 0;
    double highest = 0;
    int count = 0;
    // What was counted: "runs" or "pairs".
    const char* counted = "runs";

    static Spread of(std::vector<double> values, const char* counted = "runs") {
        Spread spread;
        spread.counted = counted;
        spread.count = static_cast<int>(values.size());
        if (values.empty()) return spread;
        std::sort(values.begin(), values.end());
        // Between the two nearest figures, as most statistics packages take a quantile.
        const auto at = [&values](double fraction) {
            const double position = fraction * static_cast<double>(values.size() - 1);
            const auto below = static_cast<std::size_t>(std::floor(position));
            const std::size_t above = std::min(below + 1, values.size() - 1);
            return values[below] + (position - static_cast<double>(below)) * (values[above] - values[below]);
        };
        spread.median = at(0.5);
        spread.lowerQuartile = at(0.25);
        spread.upperQuartile = at(0.75);
        spread.lowest = values.front();
        spread.highest = values.back();
        return spread;
    }

    // The same figures in another unit (a positive factor keeps their order).
    Spread times(double factor) const {
        Spread scaled = *this;
        for (double* figure : {&scaled.median, &scaled.lowerQuartile, &scaled.upperQuartile, &scaled.lowest,
                               &scaled.highest})
            *figure *= factor;
        return scaled;
    }
};

// How long a figure is repeated: at least `runs` times, and until each side has had at least
// `seconds` of timed work, so that the medians of two runs of the benchmark in a row agree. `most`
// stops a run whose work takes no time (one that fails at once) from repeating without end.
struct Repeats {
    int runs = 7;
    double seconds = 1.0;
    int most = 10'000;
};

// The seconds that the work takes, by the monotonic clock.
template <typename Work>
double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    std::forward<Work>(work)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds of each side of each pair.
struct Pairs {
    std::vector<double> measured;
    std::vector<double> reference;

    // The ratios measured / reference, pair by pair.
    Spread ratio() const {
        std::vector<double> ratios;
        for (std::size_t n = 0; n < measured.size(); ++n)
            if (reference[n] > 0) ratios.push_back(measured[n] / reference[n]);
        return Spread::of(std::move(ratios), "pairs");
    }
    Spread measuredSeconds() const { return Spread::of(measured, "pairs"); }
    Spread referenceSeconds() const { return Spread::of(reference, "pairs"); }
};

// The seconds of the two sides of one pair.
struct PairSeconds {
    double measured = 0;
    double reference = 0;
};

// Runs pairs until there are enough; each call runs one pair and returns the seconds of its two
// sides' own timed work (what it prepares beforehand is not counted). `measuredFirst` tells whether
// the measured road goes first in this pair; a pair may also take turns within itself.
inline Pairs runPairs(const std::function<PairSeconds(bool measuredFirst)>& pair, Repeats repeats = {}) {
    Pairs pairs;
    double measuredTotal = 0;
    double referenceTotal = 0;
    for (int n = 0; n < repeats.most; ++n) {
        if (n >= repeats.runs && measuredTotal >= repeats.seconds && referenceTotal >= repeats.seconds) break;
        const PairSeconds seconds = pair(n % 2 == 0);
        pairs.measured.push_back(seconds.measured);
        pairs.reference.push_back(seconds.reference);
        measuredTotal += seconds.measured;
        referenceTotal += seconds.reference;
    }
    return pairs;
}

// One pair: the measured road and its reference one after the other, each returning the seconds of
// its own timed work.
inline PairSeconds onePair(bool measuredFirst, const std::function<double()>& measured,
                           const std::function<double()>& reference) {
    PairSeconds seconds;
    if (measuredFirst) seconds.measured = measured();
    seconds.reference = reference();
    if (!measuredFirst) seconds.measured = measured();
    return seconds;
}

// Runs the measured road and its reference in pairs, the one that goes first taking turns.
inline Pairs runPairs(const std::function<double()>& measured, const std::function<double()>& reference,
                      Repeats repeats = {}) {
    return runPairs([&](bool measuredFirst) { return onePair(measuredFirst, measured, reference); }, repeats);
}

// Work cut into `turns` turns (0, 1, ...), each done once by the measured road and once by its
// reference: a turn of each is a pair.
inline Pairs runTurns(int turns, const std::function<double(int turn)>& measured,
                      const std::function<double(int turn)>& reference) {
    int turn = 0;
    return runPairs(
        [&](bool measuredFirst) {
            const int now = turn++;
            return onePair(
                measuredFirst, [&] { return measured(now); }, [&] { return reference(now); });
        },
        {.runs = turns, .most = turns});
}

// A figure without a reference run, taken `repeats` times (the seconds counted by the clock around
// each run); the spread of its values.
inline Spread repeated(const std::function<double()>& figure, Repeats repeats = {}) {
    std::vector<double> values;
    double total = 0;
    for (int n = 0; n < repeats.most; ++n) {
        if (n >= repeats.runs && total >= repeats.seconds) break;
        total += secondsOf([&] { values.push_back(figure()); });
    }
    return Spread::of(std::move(values));
}

}  // namespace ambrel::bench
