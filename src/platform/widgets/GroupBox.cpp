/*
 * Shows a control's text as the title of a QGroupBox.
 */
#include "platform/widgets/GroupBox.h"

#include <QGroupBox>

namespace ambrel::platform {

GroupBox::GroupBox(QWidget* parent) : Control(new QGroupBox(parent)) {}

// The cast holds because the constructor makes the widget a QGroupBox.
QGroupBox* GroupBox::box() const { return static_cast<QGroupBox*>(widget()); }

QString GroupBox::text() const { return box()->title(); }

void GroupBox::setText(const QString& caption) { box()->setTitle(caption); }

}  // namespace ambrel::platform
