#pragma once

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ambrel::barcodes {

// How a symbology writes a bar or a space of a given width (1 to 5) in bar-font characters. The
// symbologies differ only in the characters they pick, so each is one row of glyphs.
struct GlyphSet {
    std::array<std::string_view, 5> bars;
    std::array<std::string_view, 5> spaces;

    std::string_view bar(int width) const { return bars[index(width)]; }
    std::string_view space(int width) const { return spaces[index(width)]; }

    // The characters of a string of widths ('1' to '5'), alternating bar and space, bar first.
    std::string render(std::string_view widths) const {
        std::string out;
        bool isBar = true;
        for (char w : widths) {
            out.append(isBar ? bar(w - '0') : space(w - '0'));
            isBar = !isBar;
        }
        return out;
    }

    // A bit of the pulse-width codes: a wide bar and a narrow space for 1, the other way for 0.
    std::string renderBit(bool one) const { return render(one ? "21" : "12"); }

    // The two-width symbologies: narrow elements are 2 units (130, 128); wide ones depend on the
    // ratio setting. The font reads the characters 150 and "}" as one unit, narrower than a narrow
    // element, so ratio 2 draws the wide elements 5 units wide like ratio 5 (2.5 : 1).
    static GlyphSet twoWidth(int ratio);
    // Which of the three two-width glyph rows a ratio uses (0 for 2:1, 1 for 3:1, 2 for 2.5:1).
    static int twoWidthRow(int ratio) { return ratio == 0 ? 0 : ratio == 3 ? 1 : 2; }

    // Width 1 is narrow, width 2 wide, in two-width patterns such as "11221".
    static constexpr int kNarrow = 1;
    static constexpr int kWide = 2;

private:
    static std::size_t index(int width) { return static_cast<std::size_t>(width < 1 ? 0 : width > 5 ? 4 : width - 1); }
};

// The characters of one symbol character in a slot of fixed size: a writer copies the whole slot
// in one move (it keeps room for it) and counts only the characters, where a copy of a few bytes
// would cost a call.
struct GlyphRun {
    // Code 39's characters at 3 : 1, the longest, are 16 characters.
    static constexpr std::size_t kSlot = 16;

    std::array<char, kSlot> bytes{};
    std::uint8_t size = 0;

    static GlyphRun of(std::string_view glyphs) {
        GlyphRun run;
        Q_ASSERT(glyphs.size() <= kSlot);
        run.size = static_cast<std::uint8_t>(std::min(glyphs.size(), kSlot));
        std::memcpy(run.bytes.data(), glyphs.data(), run.size);
        return run;
    }
    bool empty() const { return size == 0; }
};

// Writes a bar-font string into one buffer, the bar line first; grows only when the estimate was
// short, so that a symbol sized up front costs one allocation.
class BarWriter {
public:
    explicit BarWriter(qsizetype capacity) : bytes_(capacity > 16 ? capacity : 16, Qt::Uninitialized) {
        at_ = bytes_.data();
        end_ = at_ + bytes_.size();
    }

    void put(std::string_view text) {
        if (end_ - at_ < qsizetype(text.size())) grow(qsizetype(text.size()));
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put(char c) {
        if (at_ == end_) grow(1);
        *at_++ = c;
    }
    void put(const GlyphRun& run) {
        if (end_ - at_ < qsizetype(GlyphRun::kSlot)) grow(qsizetype(GlyphRun::kSlot));
        std::memcpy(at_, run.bytes.data(), GlyphRun::kSlot);
        at_ += run.size;
    }
    void putBytes(const QByteArray& bytes) { put(std::string_view(bytes.constData(), std::size_t(bytes.size()))); }

    // Room for `count` bytes, counted as written: the caller fills them through the pointer, which
    // keeps a run of writes in registers.
    char* claim(qsizetype count) {
        if (end_ - at_ < count) grow(count);
        char* claimed = at_;
        at_ += count;
        return claimed;
    }

    qsizetype size() const { return at_ - bytes_.constData(); }
    char* at(qsizetype offset) { return bytes_.data() + offset; }

    // Room for `more` bytes after those written.
    void reserve(qsizetype more) {
        if (end_ - at_ < more) resizeTo(size() + more);
    }

    // Appends `times` copies of what was written from `from` on, doubling the copied run each time
    // so that many copies take few moves.
    void repeat(qsizetype from, int times) {
        const qsizetype length = size() - from;
        reserve(length * times);
        const char* source = bytes_.constData() + from;
        for (qsizetype left = length * times; left > 0;) {
            const qsizetype run = std::min<qsizetype>(left, at_ - source);
            std::memcpy(at_, source, std::size_t(run));
            at_ += run;
            left -= run;
        }
    }

    QByteArray finish() {
        bytes_.truncate(size());
        return std::move(bytes_);
    }

private:
    void grow(qsizetype needed) { resizeTo(2 * bytes_.size() + needed); }
    void resizeTo(qsizetype total) {
        const qsizetype used = size();
        bytes_.resize(total);
        at_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }

    QByteArray bytes_;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace ambrel::barcodes
