#pragma once

#include <QByteArray>

#include <array>
#include <string_view>

namespace ambrel::barcodes {

// How a symbology writes a bar or a space of a given width (1 to 5) in bar-font characters. The
// symbologies differ only in the characters they pick, so each is one row of glyphs.
struct GlyphSet {
    std::array<std::string_view, 5> bars;
    std::array<std::string_view, 5> spaces;

    void bar(QByteArray& out, int width) const { out.append(bars[index(width)]); }
    void space(QByteArray& out, int width) const { out.append(spaces[index(width)]); }

    // Elements from a string of widths ('1' to '5'), alternating bar and space, bar first.
    void pattern(QByteArray& out, std::string_view widths) const {
        bool isBar = true;
        for (char w : widths) {
            isBar ? bar(out, w - '0') : space(out, w - '0');
            isBar = !isBar;
        }
    }

    // The two-width symbologies: narrow elements are 2 units (130, 128); wide ones depend on the
    // ratio setting. The font reads the characters 150 and "}" as one unit, narrower than a narrow
    // element, so ratio 2 draws the wide elements 5 units wide like ratio 5 (2.5 : 1).
    static GlyphSet twoWidth(int ratio);

    // Width 1 is narrow, width 2 wide, in two-width patterns such as "11221".
    static constexpr int kNarrow = 1;
    static constexpr int kWide = 2;

private:
    static std::size_t index(int width) { return static_cast<std::size_t>(width < 1 ? 0 : width > 5 ? 4 : width - 1); }
};

}  // namespace ambrel::barcodes
