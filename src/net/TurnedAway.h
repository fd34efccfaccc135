#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <list>

class QSocketNotifier;

namespace ambrel::net {

class DescriptorBudget;

// Clients that a server turns away, told why without a place of their own: the short reply is
// written at once, the connection's sending side closed, and the client's socket kept a moment
// longer (its request read and dropped) so that it takes the reply and an ordinary close, not a
// reset, before it goes. A few are kept so at a time; the rest are closed as soon as they have
// been written to. What they hold is counted in the budget.
class TurnedAway : public QObject {
    Q_OBJECT

public:
    // At most this many kept a moment; each for this long at most.
    static constexpr int kKept = 16;
    static constexpr int kKeptMilliseconds = 2000;

    explicit TurnedAway(DescriptorBudget& budget, QObject* parent = nullptr);
    ~TurnedAway() override;

    // Takes the descriptor of an accepted client: writes the reply (nothing: only closes) and
    // closes the connection.
    void turnAway(int descriptor, const QByteArray& reply);
    // Those kept a moment now.
    int kept() const { return int(kept_.size()); }

private:
    struct Kept {
        int descriptor;
        QSocketNotifier* readable;  // a child of this object
        qint64 until;
    };
    void drainOrClose(std::list<Kept>::iterator kept);
    void close(std::list<Kept>::iterator kept);
    void expire();

    DescriptorBudget& budget_;
    std::list<Kept> kept_;
    QTimer expiry_;
};

}  // namespace ambrel::net
