/*
 * Cuts a text into overlapping three-character pieces, and turns the row bits of one block into
 * stored bytes and back. Place 0 is the lowest bit of the first 64-bit word, so walking words and
 * bits upwards gives ascending rows. A block does not carry its own number: rows() is told it, and
 * keepThoseOf() makes sense only between lists of the same block. read() tells the two stored
 * forms apart by their length alone, which ties it to the limit in stored().
 */
#include "data/search/TrigramLists.h"

#include <QSet>

#include <bit>

namespace ambrel::databaseutils::trigrams {

namespace {

constexpr int kBitmapBytes = int(kBlockRows / 8);
// Below this many rows the two-byte places take fewer bytes than the bitmap.
constexpr int kMostListed = kBitmapBytes / 2;

}  // namespace

QList<QString> distinctPieces(const QString& text) {
    // Where each character begins, so that a piece is cut at once wherever it lies.
    QList<qsizetype> starts;
    starts.reserve(text.size() + 1);
    for (qsizetype at = 0; at < text.size();) {
        starts.append(at);
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    }
    // The end of the text closes the list, so that the last piece finds its end like the others.
    starts.append(text.size());
    QList<QString> pieces;
    const qsizetype characters = starts.size() - 1;
    if (characters < kPieceCharacters) return pieces;
    QSet<QString> seen;
    seen.reserve(characters);
    for (qsizetype at = 0; at + kPieceCharacters <= characters; ++at) {
        const qsizetype from = starts.at(at);
        QString piece = text.mid(from, starts.at(at + kPieceCharacters) - from);
        if (seen.contains(piece)) continue;
        seen.insert(piece);
        pieces.append(std::move(piece));
    }
    return pieces;
}

void BlockRows::keepThoseOf(const BlockRows& other) {
    for (std::size_t word = 0; word < words_.size(); ++word) words_[word] &= other.words_[word];
}

bool BlockRows::empty() const {
    for (const quint64 word : words_)
        if (word != 0) return false;
    return true;
}

int BlockRows::count() const {
    int held = 0;
    for (const quint64 word : words_) held += std::popcount(word);
    return held;
}

QList<quint32> BlockRows::rows(quint32 block) const {
    QList<quint32> held;
    for (std::size_t word = 0; word < words_.size(); ++word) {
        // Clearing the lowest set bit each round visits held rows only. Block 2, word 1, bit 5
        // gives 8192 + 64 + 5 = 8261.
        for (quint64 bits = words_[word]; bits != 0; bits &= bits - 1)
            held.append(block * kBlockRows + quint32(word * 64) + quint32(std::countr_zero(bits)));
    }
    return held;
}

QByteArray BlockRows::stored() const {
    QByteArray bytes;
    // The limit must stay strict: 255 places take 510 bytes, but 256 would take 512 and be read
    // back as a bitmap.
    if (count() < kMostListed) {
        for (std::size_t word = 0; word < words_.size(); ++word) {
            for (quint64 bits = words_[word]; bits != 0; bits &= bits - 1) {
                const quint32 at = quint32(word * 64) + quint32(std::countr_zero(bits));
                bytes.append(char(at >> 8));
                bytes.append(char(at & 0xff));
            }
        }
        return bytes;
    }
    bytes.resize(kBitmapBytes);
    // Shifts fix the byte order whatever the machine's own: place 70 is bit 6 of byte 8.
    for (int at = 0; at < kBitmapBytes; ++at) bytes[at] = char((words_[std::size_t(at / 8)] >> (8 * (at % 8))) & 0xff);
    return bytes;
}

BlockRows BlockRows::read(const QByteArray& bytes) {
    BlockRows block;
    if (bytes.size() == kBitmapBytes) {
        for (int at = 0; at < kBitmapBytes; ++at)
            block.words_[std::size_t(at / 8)] |= quint64(quint8(bytes.at(at))) << (8 * (at % 8));
        return block;
    }
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const quint32 place = (quint32(quint8(bytes.at(at))) << 8) | quint8(bytes.at(at + 1));
        // Without this test add() would wrap the place round: 4097 would count as row 1 of the
        // block.
        if (place < kBlockRows) block.add(place);
    }
    return block;
}

}  // namespace ambrel::databaseutils::trigrams
