#pragma once

#include "data/booking/LostWrite.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What this desk has promised the operator about writes whose answer was lost: each one still to be
// looked up, and each one found written that a retry may still carry (a count file run again). They
// are kept in the application folder ("unsettledwrites.json"), rewritten through the atomic writer
// at every change under a lock that every desk on the folder takes, and read again only when the
// file is another than the one read last, so that a restart, a kill at any moment or a second desk
// on the same folder loses none: the next start or the next write of its kind looks them up, tells
// what became of them, and only then lets them go. Each running desk takes a prefix of its own for
// its marks there, so that they are told apart from other desks'. Entries of kinds that this
// version does not know (a later version's) are kept as they are.
namespace ambrel::datastore {

struct KeptWrite {
    LostWrite write;
    // Looked up and found written: kept only for the retry that carries it.
    bool foundWritten = false;
};

class UnsettledWrites {
public:
    // At most this many writes found written are kept for their retries, and at most this many for
    // databases that are not in use; the oldest go first, and the program's log names them.
    static constexpr int kFoundWrittenKept = 100;
    static constexpr int kElsewhereKept = 100;

    static QString path();
    // What is kept. A file that cannot be read says why, once until it has been read again; a file
    // that is not whole is kept beside as it was, and what could be read of it takes its place.
    static platform::Result<QList<KeptWrite>> read();
    // Reads what is kept, lets `change` change it, and writes it back when it changed, holding the
    // file's lock. A failure says why, once until the file has been written again; a write that
    // `change` added is then one whose promise this desk could not keep (unkept()).
    [[nodiscard]] static platform::Status update(const std::function<void(QList<KeptWrite>&)>& change);
    // Whether this run could not keep what it was to promise about the write of the token.
    static bool unkept(const QString& token);
    static QStringList unkeptTokens();
    // What is kept for databases other than `inForce` (other settings, another host), told once
    // for each of them (the program's log names them every time); empty when there is nothing new.
    static platform::Status keptForOtherDatabases(const QString& inForce);
    // The prefix of this desk's marks: "c" and eight hexadecimal digits, of this running desk alone
    // among those on the folder, taken up again by the next desk started there once it has ended.
    static QString deskMark();
    // Forgets everything kept (tests that start over).
    static void forget();
};

}  // namespace ambrel::datastore
