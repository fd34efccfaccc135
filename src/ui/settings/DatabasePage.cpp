/*
 * The choice in PopupMenu11 decides which connection fields the page offers. Selecting a row leads
 * to arrange, which wipes all six connection fields before it reveals the few that the chosen back
 * end needs. load therefore selects the row first and writes the stored values afterwards, or the
 * wipe would empty them again. readDatabasePage gathers the controls into one plain struct and
 * changes nothing.
 */
#include "ui/settings/DatabasePage.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/BackEndChoices.h"
#include "ui/settings/settings.h"

#include <array>

namespace ambrel::ui {

namespace {

// A connection field and its caption.
struct ConnectionField {
    int field;
    int caption;
};
constexpr ConnectionField kHost{11, 68};
constexpr ConnectionField kUserName{15, 72};
constexpr ConnectionField kPassword{16, 73};
// The last four members of the further fields 12 to 14 and their captions stand only in this list,
// so they are emptied and hidden but never shown.
constexpr std::array<ConnectionField, 6> kConnectionFields = {
    {kHost, {12, 69}, {13, 70}, {14, 71}, kUserName, kPassword}};
constexpr int kHint = 82;

// The database names' fields, in the order of the names' globals.
constexpr int kFirstName = 17;
// Pointers, so load reads the globals as they are at that moment. The order must match fields 17
// to 21: index 2 is locbase, in field 19.
std::array<QString*, 5> names() {
    return {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase};
}

void show(settings& window, const ConnectionField& connection, const QString& caption) {
    window.mainprefs(connection.field).setVisible(true);
    window.screentext(connection.caption).setText(caption);
    window.screentext(connection.caption).setVisible(true);
}

}  // namespace

DatabasePageEntries readDatabasePage(const settings& window) {
    const auto text = [&window](int member) { return window.mainprefs(member).text(); };
    // Hidden fields are read as well. Only the database names are trimmed, as spaces may belong to
    // a password.
    return {.backEnd = window.PopupMenu11().listIndex(),
            .host = text(11),
            .host2 = text(12),
            .host3 = text(13),
            .host5 = text(14),
            .userName = text(15),
            .password = text(16),
            .itemsbase = text(17).trimmed(),
            .userbase = text(18).trimmed(),
            .locbase = text(19).trimmed(),
            .logbase = text(20).trimmed(),
            .dispbase = text(21).trimmed()};
}

}  // namespace ambrel::ui

namespace ambrel::ui::databasepage {

void fillBackEnds(settings& window) {
    // Rows go in unsorted because readDatabasePage hands on the list index as a row of
    // backEndChoices().
    for (const BackEndChoice& row : backEndChoices()) window.PopupMenu11().addRow(row.caption);
    window.PopupMenu11().setListIndex(savedBackEndRow());
}

void arrange(settings& window) {
    for (const ConnectionField& connection : kConnectionFields) {
        window.mainprefs(connection.field).setText(QString());
        window.mainprefs(connection.field).setVisible(false);
        window.screentext(connection.caption).setText(QString());
        window.screentext(connection.caption).setVisible(false);
    }
    window.screentext(kHint).setVisible(false);
    const QString chosen = window.PopupMenu11().text();
    for (const BackEndChoice& row : backEndChoices()) {
        // The row is found by its caption. Without a match, everything stays hidden, the hint
        // included.
        if (!platform::sameText(row.caption, chosen)) continue;
        switch (row.view) {
            case BackEndView::NamesOnly:
                return;
            case BackEndView::Server:
                window.mainprefs(kHost.field).setText(datastore::host);
                show(window, kHost, QStringLiteral("Host"));
                show(window, kPassword, QStringLiteral("Password"));
                show(window, kUserName, QStringLiteral("User Name"));
                break;
            case BackEndView::Odbc:
                // Field 11 serves two views: a server's host, or here the data source name from
                // host4.
                window.mainprefs(kHost.field).setText(datastore::host4);
                show(window, kHost, QStringLiteral("Data DSN"));
                break;
        }
        window.screentext(kHint).setVisible(true);
        return;
    }
}

void load(settings& window) {
    window.PopupMenu11().setListIndex(savedBackEndRow());
    const QString* hosts[] = {&datastore::host, &datastore::host2, &datastore::host3, &datastore::host5};
    // i = 3 puts host5 into field 14, as readDatabasePage expects.
    for (int i = 0; i < 4; ++i) window.mainprefs(11 + i).setText(*hosts[i]);
    const auto globals = names();
    for (int i = 0; i < int(globals.size()); ++i) {
        window.mainprefs(kFirstName + i).setText(*globals[static_cast<std::size_t>(i)]);
    }
}

void captionNames(settings& window) {
    const QString* titles[] = {&init::data1title, &init::data2title, &init::data3title};
    for (int i = 0; i < 3; ++i) {
        // Captions 75 to 77 only; 78 and 79 keep the text from their rows.
        window.screentext(75 + i).setText(platform::titleCase(*titles[i]) + QStringLiteral(" Database"));
    }
}

}  // namespace ambrel::ui::databasepage
