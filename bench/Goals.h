#pragma once

#include <cstdio>
#include <string>

// A benchmark's goal, printed beside the figure with whether the figure met it:
//   "A title search through the record store: 3.21 ms (goal: under 100 ms) met"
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
    std::printf("%s: %.2f%s (goal: %s %.2f%s) %s\n", what.c_str(), value, unit, words, goal.limit, unit,
                met ? "met" : "NOT MET");
    std::fflush(stdout);
    return met;
}

// A check that the figures hold, not a speed: printed the same way.
inline bool reportCheck(const std::string& what, bool held) {
    std::printf("%s: %s\n", what.c_str(), held ? "met" : "NOT MET");
    std::fflush(stdout);
    return held;
}

}  // namespace ambrel::bench
