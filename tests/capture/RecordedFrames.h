#pragma once

#include <QByteArray>
#include <QImage>

// Frames as webcams deliver them, made from a known picture.
namespace ambrel::capture::test {

// Blocks of plain colours, 16 pixels wide, so that 4:2:2 chroma loses nothing.
QImage testPicture(int width, int height);
// 4:2:2 Y'CbCr, Y0 Cb Y1 Cr per pixel pair, BT.601 colours over the full 0 to 255 range (as
// JPEG's Y'CbCr, and as libv4lconvert reads YUYV).
QByteArray yuyvFrame(const QImage& picture);
// One JPEG picture, as an MJPEG stream carries it; without its Huffman tables, as most webcams send
// them (the decoder then takes the standard tables).
QByteArray mjpegFrame(const QImage& picture, bool withHuffmanTables = true);
// The largest difference of a colour component between two pictures of the same size (-1 when the
// sizes differ).
int largestDifference(const QImage& a, const QImage& b);
double meanDifference(const QImage& a, const QImage& b);

}  // namespace ambrel::capture::test
