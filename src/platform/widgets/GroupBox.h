#pragma once

#include "platform/widgets/Control.h"

class QGroupBox;

namespace ambrel::platform {

// A framed group with its caption on the frame's top edge; it contains controls like a canvas.
class GroupBox : public Control {
public:
    explicit GroupBox(QWidget* parent);

    QString text() const override;
    void setText(const QString& caption) override;

private:
    QGroupBox* box() const;
};

}  // namespace ambrel::platform
