/*
 * Turns the bytes arriving from the reader into key presses. typeFrom gathers chunks from the
 * line, puts the maker's names right and passes the settled part to sendkeys, which gets each
 * character's stroke from the KeyPoster and taps it, holding Shift around the tap where needed.
 * The Clock paces the typing and bounds the waiting.
 */
#include "handheld/KeyboardWedge.h"

#include "handheld/QuenbyDownload.h"
#include "handheld/ReaderPort.h"

namespace ambrel::handheld {

namespace {

// The longest maker's name less one: a chunk's tail this long may be the start of one.
constexpr qsizetype kNameTail = 10;

}  // namespace

KeyPoster::~KeyPoster() = default;

void KeyboardWedge::tap(quint32 key) {
    keys_.post(key, true);
    keys_.post(key, false);
}

platform::Status KeyboardWedge::sendkeys(const QString& text) {
    QString missing;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\r') {
            clock_.pump();
            tap(keys_.key(KeyPoster::Named::Return));
        } else if (code == u'\t') {
            tap(keys_.key(KeyPoster::Named::Tab));
        } else if (code >= 32 && code <= 126) {
            const std::optional<KeyStroke> stroke = keys_.stroke(code);
            if (!stroke) {
                // Each missing character is named once in the message, and the rest of the text is
                // still typed.
                if (!missing.contains(c)) missing += c;
            } else {
                if (stroke->shift) keys_.post(keys_.key(KeyPoster::Named::Shift), true);
                tap(stroke->key);
                if (stroke->shift) keys_.post(keys_.key(KeyPoster::Named::Shift), false);
            }
        }
        clock_.pause(ticks(1));
    }
    clock_.pump();
    if (missing.isEmpty()) return platform::Status::success();
    return platform::Status::failure(QStringLiteral("The keyboard has no key for \"%1\".").arg(missing));
}

platform::Status KeyboardWedge::typeFrom(ReaderPort& port, const Reading& reading) {
    SerialLine& line = port.line();
    QString held;
    QByteArray tail;  // the last bytes, for an end marker split between reads
    bool ended = false;
    platform::Status typed = platform::Status::success();
    qint64 quietEnd = clock_.msecs() + reading.firstData;
    for (;;) {
        if (line.bytesAvailable() > 0) {
            const QByteArray chunk = line.readAll();
            tail = (tail + chunk).right(16);
            ended = ended || hasEndMarker(tail);
            held = withMakerNames(held + QString::fromLatin1(chunk));
            // A name may go on in the next chunk.
            const qsizetype keep = std::min(held.size(), kNameTail);
            // With 25 characters held, the first 15 are typed and 10 stay for the next round. A
            // failure is kept for the result, but the typing goes on.
            if (platform::Status status = sendkeys(held.left(held.size() - keep)); !status) typed = status;
            held = held.right(keep);
            // Taken after sendkeys, which pauses a tick per character, so the typing's own time
            // does not use up the quiet time.
            quietEnd = clock_.msecs() + (ended ? reading.quietAfterEnd : reading.quiet);
        }
        if (clock_.msecs() >= quietEnd) break;
        line.waitForReadyRead(10);
        clock_.pump();
    }
    // What was held back as a possible start of a name is typed once the line has gone quiet.
    if (platform::Status status = sendkeys(held); !status) typed = status;
    return typed;
}

}  // namespace ambrel::handheld
