/*
 * Keeps what a job asks the window to show in plain members, where it can be read back later.
 */
#include "labels/DetachedWindow.h"

namespace ambrel::parselabels {

WindowLink::~WindowLink() = default;

DetachedWindow::DetachedWindow() {
    fields[0] = QStringLiteral("1");
    fields[1] = QStringLiteral("1");
    shownFields = {0, 1};
}

QString DetachedWindow::labstart(int index) const {
    return index >= 0 && index < int(fields.size()) ? fields[std::size_t(index)] : QString();
}

void DetachedWindow::showPrompt(int labstartIndex, int startlabelIndex, const QString& caption) {
    // Showing a prompt discards the field's earlier text. An index outside the array clears
    // nothing, yet is still recorded as shown below.
    if (labstartIndex >= 0 && labstartIndex < int(fields.size())) fields[std::size_t(labstartIndex)].clear();
    shownFields.insert(labstartIndex);
    captions[startlabelIndex] = caption;
}

void DetachedWindow::showSearchButton(int reportfindIndex, const QString& listKind) {
    searchButtons[reportfindIndex] = listKind;
}

}  // namespace ambrel::parselabels
