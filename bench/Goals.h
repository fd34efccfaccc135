#pragma once

#include "Repeats.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A benchmark's goal, printed beside the figure with whether the figure met it:
//   "A search for a title through the record store: 46.5 ms (goal: under 100 ms) met"
// and, for a figure taken from repeats, the median with its spread after it:
//   "...: 1.28 (goal: at most 1.5) met; median of 25 pairs, middle half 1.25 to 1.31, all 1.19 to 1.52"
// The README states each benchmark's goals in the same words.
namespace ambrel::bench {

struct Goal {
    enum class Is { AtMost, Under, AtLeast } is = Is::AtMost;
    double limit = 0;

    bool metBy(double value) const {
        switch (is) {
            case Is::AtMost:
                return value <= limit;
            case Is::Under:
                return value < limit;
            case Is::AtLeast:
                return value >= limit;
        }
        return false;
    }
};

inline Goal atMost(double limit) { return {.is = Goal::Is::AtMost, .limit = limit}; }
inline Goal under(double limit) { return {.is = Goal::Is::Under, .limit = limit}; }
inline Goal atLeast(double limit) { return {.is = Goal::Is::AtLeast, .limit = limit}; }

// Prints the figure (`unit` after it, such as " ms"; empty for a ratio) and whether it met the goal;
// returns whether it did.
inline bool report(const std::string& what, double value, const char* unit, Goal goal) {
    const char* words = goal.is == Goal::Is::AtMost ? "at most" : goal.is == Goal::Is::Under ? "under" : "at least";
    const bool met = goal.metBy(value);
    std::printf("%s: %.3g%s (goal: %s %g%s) %s\n", what.c_str(), value, unit, words, goal.limit, unit,
                met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

// The median of repeats decides; its spread follows, so that a reader sees how far one run may
// stray from it.
inline bool report(const std::string& what, const Spread& figure, const char* unit, Goal goal) {
    const char* words = goal.is == Goal::Is::AtMost ? "at most" : goal.is == Goal::Is::Under ? "under" : "at least";
    const bool met = goal.metBy(figure.median);
    std::printf("%s: %.3g%s (goal: %s %g%s) %s; median of %d %s, middle half %.3g to %.3g, all %.3g to %.3g\n",
                what.c_str(), figure.median, unit, words, goal.limit, unit, met ? "met" : "NOT MET", figure.count,
                figure.counted, figure.lowerQuartile, figure.upperQuartile, figure.lowest, figure.highest);
    std::fflush(stdout);
    return met;
}

// A check that the figures hold, not a speed: printed the same way.
inline bool reportCheck(const std::string& what, bool held) {
    std::printf("%s: %s\n", what.c_str(), held ? "met" : "NOT MET");
    std::fflush(stdout);
    return held;
}

// Figures gathered while the benchmarks run, each printed with its goal as soon as it is measured,
// so that a run cut short keeps what it measured; print() ends the run with whether every goal was
// met.
class GoalList {
public:
    void add(const std::string& what, double value, Goal goal, const char* unit = "") {
        met_ = report(what, value, unit, goal) && met_;
        ++figures_;
    }
    void add(const std::string& what, const Spread& figure, Goal goal, const char* unit = "") {
        met_ = report(what, figure, unit, goal) && met_;
        ++figures_;
    }
    void check(const std::string& what, bool held) {
        met_ = reportCheck(what, held) && met_;
        ++figures_;
    }
    // Whether every goal was met.
    bool print() const {
        std::printf("%s (%d figures with goals, printed above)\n", met_ ? "Every goal met" : "NOT every goal met",
                    figures_);
        std::fflush(stdout);
        return met_;
    }

private:
    bool met_ = true;
    int figures_ = 0;
};

// Keeps the time (in milliseconds, whatever unit a benchmark reports in) and the counters of each
// run, by its function's name and its arguments ("LabelTable/-1"), as the console shows them.
class FiguresReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            milliseconds_[name] = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                  benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [counter, value] : run.counters) counters_[name][counter] = value.value;
        }
    }
    std::optional<double> milliseconds(const std::string& name) const {
        const auto found = milliseconds_.find(name);
        return found == milliseconds_.end() ? std::nullopt : std::optional<double>(found->second);
    }
    std::optional<double> counter(const std::string& name, const std::string& counter) const {
        const auto run = counters_.find(name);
        if (run == counters_.end()) return std::nullopt;
        const auto found = run->second.find(counter);
        return found == run->second.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::string, double> milliseconds_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace ambrel::bench
