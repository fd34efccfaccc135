#pragma once

#include <QImage>

class QPainter;

namespace ambrel::ui {

// A picture box (a record's picture, the organisation's logo): cleared and framed, the picture
// stretched over the whole box, or while there is none the two lines that invite a click for one,
// when `invite` says the operator may add one.
void paintPictureBox(QPainter& g, const QImage& picture, bool invite);

}  // namespace ambrel::ui
