/*
 * Keeps nine ID fields in step with the record store's next-ID globals through one table that
 * names each field, its global and, for counters, its setting. During editing, parts are copied
 * over and counters are padded to the stored width on leaving; saving pads once more, to the width
 * now in the width field. The functions that take a field name look it up in the table, so a new
 * field needs a row there first.
 */
#include "ui/settings/SerialNumbers.h"

#include "core/BarcodeText.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Numbers.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Events.h"
#include "ui/settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ambrel::ui::serialnumbers {

namespace {

enum class Kind { Item, User, Location };

// A field of the page that follows a next-ID global.
struct IdField {
    QStringView field;
    Kind kind;
    QString* global;
    QStringView key;  // the setting of a counter field; empty for prefixes and suffixes
};

const std::array<IdField, 9>& idFields() {
    static const std::array<IdField, 9> fields = {{
        {u"itemprefix", Kind::Item, &datastore::nextitemprefix, {}},
        {u"itemserialstart", Kind::Item, &datastore::nextitembody, u"itemserialstart"},
        {u"itemsuffix", Kind::Item, &datastore::nextitemsuffix, {}},
        {u"userprefix", Kind::User, &datastore::nextuserprefix, {}},
        {u"userserialstart", Kind::User, &datastore::nextuserbody, u"userserialstart"},
        {u"usersuffix", Kind::User, &datastore::nextusersuffix, {}},
        {u"locprefix", Kind::Location, &datastore::nextlocprefix, {}},
        {u"locserialstart", Kind::Location, &datastore::nextlocbody, u"locserialstart"},
        {u"locsuffix", Kind::Location, &datastore::nextlocsuffix, {}},
    }};
    return fields;
}

// The name has to be in the table, matched letter for letter; there is no fallback for another
// one.
const IdField& idField(QStringView name) {
    const auto& fields = idFields();
    const auto found = std::find_if(fields.begin(), fields.end(), [name](const IdField& f) { return f.field == name; });
    Q_ASSERT(found != fields.end());
    return *found;
}

// The record store keeps the item parts as typed and trims the user and location parts.
QString forGlobal(const IdField& field, const QString& text) {
    return field.kind == Kind::Item ? text : text.trimmed();
}

const QString kWidthKey = QStringLiteral("serialdigits");

}  // namespace

int width(QStringView text) {
    const double number = std::trunc(platform::leadingNumber(text));
    // The limits are applied to the double, before the cast, because a number too large for int
    // has no defined conversion. So "7.9" gives 7, "40" gives 21 and "-3" gives 0.
    return static_cast<int>(std::clamp(number, 0.0, double(kMaxWidth)));
}

bool widthKey(const QString& key) {
    // An empty key text, or one of several characters, is refused.
    if (key.size() != 1) return false;
    const QChar c = key.at(0);
    if (c >= u'0' && c <= u'9') return true;
    using namespace platform::key;
    for (const char16_t editing : {Backspace, Tab, Return, Left, Right, Up, Down, Delete}) {
        if (c.unicode() == editing) return true;
    }
    return false;
}

void copyPart(settings& window, QStringView fieldName) {
    const IdField& field = idField(fieldName);
    *field.global = forGlobal(field, window.field(fieldName).text());
}

void leaveCounter(settings& window, QStringView fieldName) {
    const IdField& field = idField(fieldName);
    platform::EditField& edit = window.field(fieldName);
    // With a stored width of 6, "42" is shown and copied as "000042".
    edit.setText(barcodes::setlen(edit.text(), width(init::prefsdictionary.text(kWidthKey))));
    *field.global = forGlobal(field, edit.text());
}

// Only the dictionary changes here; the fields on the page and the globals keep their texts until
// leaveCounter or storeCounter handles them.
void leaveWidth() {
    const int stored = width(init::prefsdictionary.text(kWidthKey));
    for (const IdField& field : idFields()) {
        if (field.key.isEmpty()) continue;
        const QString key = field.key.toString();
        init::prefsdictionary.setValue(key, barcodes::setlen(init::prefsdictionary.text(key), stored));
    }
}

QString storeCounter(settings& window, QStringView fieldName) {
    const IdField& field = idField(fieldName);
    platform::EditField& edit = window.field(fieldName);
    // The width comes from the field and not from the dictionary, so a new width counts at this
    // save although the counters are stored before it.
    edit.setText(barcodes::setlen(edit.text(), width(window.field(kWidthKey).text())));
    *field.global = edit.text().trimmed();
    return edit.text();
}

}  // namespace ambrel::ui::serialnumbers
