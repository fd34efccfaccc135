#pragma once

#include "data/schema/RecordKinds.h"
#include "platform/widgets/Events.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace ambrel::ui {
class MainWindow;
}

// What the handlers of the record pages share: the kind of record a page shows, the controls by
// name, and the record titles as captions show them.
namespace ambrel::ui::recordpages {

using datastore::RecordKind;

// The kind whose record page TabPanel1 shows at that number; nothing for any other page.
std::optional<RecordKind> kindOfPage(int page);
// The kind of the record page shown now.
std::optional<RecordKind> kindShown(const MainWindow& window);

QString controlText(const MainWindow& window, QStringView name, int index = platform::kNoIndex);
void setControlText(MainWindow& window, QStringView name, int index, const QString& text);
void setControlShown(MainWindow& window, QStringView name, int index, bool shown);
bool controlShown(const MainWindow& window, QStringView name, int index = platform::kNoIndex);

// The record title of a kind in title case ("Item", "Stock Item").
QString titleOf(RecordKind kind);
// Whether the kind's page is in its label-editing mode (its banner is shown).
bool labelEditing(const MainWindow& window, RecordKind kind);

}  // namespace ambrel::ui::recordpages
