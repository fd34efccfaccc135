#pragma once

#include "data/booking/LostWrite.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

#include <functional>

// What this desk has promised the operator about writes whose answer was lost: each one still to be
// looked up, and each one found written that a retry may still carry (a count file run again). They
// are kept in the application folder ("unsettledwrites.json"), read at every use and rewritten
// through the atomic writer at every change, so that a restart, or a kill at any moment, loses none:
// the next start or the next write of its kind looks them up, tells what became of them, and only
// then lets them go. The desk's own mark prefix is kept there too, so that the marks it writes are
// told apart from other desks'.
namespace ambrel::datastore {

struct KeptWrite {
    LostWrite write;
    // Looked up and found written: kept only for the retry that carries it.
    bool written = false;
};

class UnsettledWrites {
public:
    // At most this many writes found written are kept for their retries; the oldest go first, and
    // the program's log names them.
    static constexpr int kWrittenKept = 100;

    static QString path();
    // What is kept; a file that cannot be read says why (a copy of it is kept beside, and it is
    // taken as empty from then on).
    static platform::Result<QList<KeptWrite>> read();
    // Reads what is kept, lets `change` change it, and writes it back when it changed. A failure
    // says why nothing was kept.
    [[nodiscard]] static platform::Status update(const std::function<void(QList<KeptWrite>&)>& change);
    // The prefix of this desk's marks: "c" and eight hexadecimal digits, made and kept at first use.
    static QString deskMark();
    // Forgets everything kept (tests that start over).
    static void forget();
};

}  // namespace ambrel::datastore
