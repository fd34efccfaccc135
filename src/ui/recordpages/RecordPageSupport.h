#pragma once

#include "data/RecordKinds.h"
#include "platform/widgets/Events.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace ambrel::ui {
class main;
}

// What the handlers of the record pages share: the kind of record a page shows, the controls by
// name, and the record titles as captions show them.
namespace ambrel::ui::recordpages {

using datastore::RecordKind;

// The kind whose record page TabPanel1 shows at that number; nothing for any other page.
std::optional<RecordKind> kindOfPage(int page);
// The kind of the record page shown now.
std::optional<RecordKind> kindShown(const main& window);

QString controlText(const main& window, QStringView name, int index = platform::kNoIndex);
void setControlText(main& window, QStringView name, int index, const QString& text);
void setControlShown(main& window, QStringView name, int index, bool shown);
bool controlShown(const main& window, QStringView name, int index = platform::kNoIndex);

// The record title of a kind in title case ("Item", "Stock Item").
QString titleOf(RecordKind kind);
// Whether the kind's page is in its label-editing mode (its banner is shown).
bool labelEditing(const main& window, RecordKind kind);

}  // namespace ambrel::ui::recordpages
