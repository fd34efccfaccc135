#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

// What the substring index on a database server (data/search/TrigramIndex.h) works out in the
// program rather than on the server: the three-character pieces of a text, and the lists of the rows
// that hold a piece, a block of row numbers at a time, as the server keeps them.
namespace ambrel::databaseutils::trigrams {

inline constexpr int kPieceCharacters = 3;

// The distinct pieces of three characters of a text, in the order of their first place; none for a
// text of fewer characters. A character beyond the first plane is one character, as the server
// counts it. Time and memory grow with the text's length.
QList<QString> distinctPieces(const QString& text);

// The rows of one block: the row numbers from block × kBlockRows on, one bit each.
inline constexpr quint32 kBlockRows = 4096;
class BlockRows {
public:
    static quint32 blockOf(quint32 row) { return row / kBlockRows; }

    void add(quint32 row) { words_[place(row) / 64] |= bit(row); }
    void remove(quint32 row) { words_[place(row) / 64] &= ~bit(row); }
    bool holds(quint32 row) const { return (words_[place(row) / 64] & bit(row)) != 0; }
    // Only the rows that both hold.
    void keepThoseOf(const BlockRows& other);
    bool empty() const;
    int count() const;
    // The row numbers held, ascending, of the block `block`.
    QList<quint32> rows(quint32 block) const;

    // As the server keeps it: the places of the rows in the block, two bytes each in ascending order,
    // where fewer than 256 rows are held; else a bitmap of every place (512 bytes). Read back
    // whatever the bytes: a damaged list yields the places it can, never more than the block.
    QByteArray stored() const;
    static BlockRows read(const QByteArray& bytes);

private:
    static quint32 place(quint32 row) { return row % kBlockRows; }
    static quint64 bit(quint32 row) { return quint64(1) << (place(row) % 64); }

    std::array<quint64, kBlockRows / 64> words_{};
};

}  // namespace ambrel::databaseutils::trigrams
