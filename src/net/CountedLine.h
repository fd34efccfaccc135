#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace ambrel::net {

// A line of the program's log that counts what happened rather than telling each time: the first
// at once, then at most one a period, holding the count of the period's rest, so that a crowd of
// clients grows neither the log nor anything else.
class CountedLine : public QObject {
    Q_OBJECT

public:
    // `write` writes the line for a count of one or more.
    CountedLine(std::function<void(int count)> write, int periodMilliseconds, QObject* parent = nullptr);

    void count();

private:
    void write();

    std::function<void(int count)> write_;
    int period_;
    int held_ = 0;
    QElapsedTimer lastLine_;
    QTimer later_;
};

}  // namespace ambrel::net
