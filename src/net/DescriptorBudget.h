#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace ambrel::net {

// The descriptors that the program's servers may hold between them: what the open-files limit
// leaves beside those the rest of the program holds (its databases, files, windows, X connection
// and event loops), the reserve kept free beside them so that a window, a dialog, a database, a
// print queue listing or a picture can always be opened, and a few for what opens between two
// counts. The servers that share it take equal shares. The program's assembly makes one for both
// servers; tests give it a limit and a count of their own.
class DescriptorBudget {
public:
    struct Counts {
        std::function<qint64()> limit;
        // The descriptors the process holds now; nothing when they cannot be counted.
        std::function<std::optional<qint64>()> inUse;
    };
    // Kept free beside what the program holds (a quarter of a smaller limit).
    static constexpr int kKept = 256;
    // What a server takes besides its places (a file whose chunk is being read, the error page),
    // and what the program may open between two counts.
    static constexpr int kBetweenCounts = 16;

    // The process's own limit and descriptors.
    DescriptorBudget();
    explicit DescriptorBudget(Counts counts);

    // A server shares the budget from now on, or no longer.
    void join() { ++servers_; }
    void leave() { --servers_; }
    // The servers hold that many descriptors more (fewer when negative).
    void hold(int descriptors) { held_ += descriptors; }

    // What one server may hold now. The rest of the program's descriptors are counted ten times a
    // second at most (a pass over them all); where they cannot be counted at all, each server gets
    // its plain share of the limit less the reserve.
    qint64 share();

private:
    Counts counts_;
    int servers_ = 0;
    qint64 held_ = 0;
    qint64 others_ = 0;
    QElapsedTimer counted_;
};

}  // namespace ambrel::net
