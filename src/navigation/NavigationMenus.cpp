/*
 * Lists the rows of each drop-down menu by its number and by who opened it. menuRows is the way
 * in: it takes the booking rows from bookingMenuRows and the preference rows from preferencesMenu,
 * and puts the others together from the small row functions. The dispatcher calls those functions
 * again to recognise a choice, so a new row should get its wording from a function or constant
 * that both sides use.
 */
#include "navigation/NavigationMenus.h"

#include "navigation/BookingMenus.h"
#include "navigation/PreferenceCommands.h"

#include <initializer_list>

namespace ambrel::navigation {

namespace {

const QString kSeparator = QStringLiteral("-");

// None stands for a separator, which lets a menu be written as one flat list in screen order;
// preferenceText is not called for it.
QStringList preferenceRows(std::initializer_list<PreferenceCommand> commands, const init::RecordWords& w) {
    QStringList rows;
    for (const PreferenceCommand command : commands) {
        rows << (command == PreferenceCommand::None ? kSeparator : preferenceText(command, w));
    }
    return rows;
}

QStringList preferencesMenu(Opener opener, const init::RecordWords& w) {
    using C = PreferenceCommand;
    constexpr C gap = C::None;
    // The two openers differ in two points: the home menu puts the database settings before the
    // general preferences, and only the navigation bar offers to reset the default overdue list.
    if (opener == Opener::HomeMenu) {
        return preferenceRows(
            {C::DatabaseSettings, C::GeneralPreferences, gap, C::SetItemFieldNames, C::SetItemPopupLists,
             C::SetUserFieldNames, C::SetLocationFieldNames, gap, C::SetDefaultItemList, C::SetDefaultLocationList,
             C::SetDefaultUserList, gap, C::ResetDefaultItemList, C::ResetDefaultLocationList, C::ResetDefaultUserList,
             gap, C::ResetUserFieldNames, C::ResetItemFieldNames, C::ResetLocationFieldNames},
            w);
    }
    return preferenceRows({C::GeneralPreferences,
                           C::DatabaseSettings,
                           gap,
                           C::SetItemFieldNames,
                           C::SetItemPopupLists,
                           C::SetUserFieldNames,
                           C::SetLocationFieldNames,
                           gap,
                           C::SetDefaultItemList,
                           C::SetDefaultLocationList,
                           C::SetDefaultUserList,
                           gap,
                           C::ResetDefaultItemList,
                           C::ResetDefaultLocationList,
                           C::ResetDefaultUserList,
                           C::ResetDefaultOverdueList,
                           gap,
                           C::ResetUserFieldNames,
                           C::ResetItemFieldNames,
                           C::ResetLocationFieldNames},
                          w);
}

}  // namespace

QString recordListRow(const QString& title) { return title + QStringLiteral(" List"); }
QString newRecordRow(const QString& title) { return QStringLiteral("New ") + title; }
QString overdueRow(const init::RecordWords& w) { return QStringLiteral("Overdue ") + w.I + u's'; }
QString addMultipleRow(const init::RecordWords& w) {
    // The item title gets a plural "s", the location title does not: with "Item" and "Location"
    // the row reads "Add Multiple New Items to Location".
    return QStringLiteral("Add Multiple New ") + w.I + QStringLiteral("s to ") + w.L;
}
QString endAddMultipleRow(const init::RecordWords& w) {
    return QStringLiteral("End Add Multiple New ") + w.I + QStringLiteral("s to ") + w.L;
}
QString importRow(const QString& title) { return QStringLiteral("Import ") + title + u's'; }
QString importAndLookupRow(const init::RecordWords& w) {
    return QStringLiteral("Import ") + w.I + QStringLiteral("s and lookup on internet");
}
QString importMobileRow(const init::RecordWords& w) { return QStringLiteral("Import Mobile Data to ") + w.I + u's'; }
QString exportMobileRow(const init::RecordWords& w) { return QStringLiteral("Export Mobile Data from ") + w.I + u's'; }

QStringList menuRows(int list, Opener opener, const MenuState& state, const init::RecordWords& w) {
    // Opener has two values, so a false bar means the home menu throughout.
    const bool bar = opener == Opener::NavigationBar;
    switch (list) {
        case BookingList:
            return bookingMenuRows(bar ? BookingMenu::NavigationBar : BookingMenu::HomeButton, state.bookingmode, w);
        case UsersList:
            return {recordListRow(w.U), newRecordRow(w.U)};
        case ItemsList: {
            // These four rows are common to both openers. The bar adds a fifth, which reads as the
            // ending row while addingMultiple is set and as the beginning row otherwise, so the
            // two are not offered together.
            QStringList rows = {recordListRow(w.I), newRecordRow(w.I), kSeparator, overdueRow(w)};
            // Only the bar begins and ends adding several new items at one location.
            if (bar) rows << (state.addingMultiple ? endAddMultipleRow(w) : addMultipleRow(w));
            return rows;
        }
        case LocationsList:
            return {recordListRow(w.L), newRecordRow(w.L), kSeparator, setLocationRow(w)};
        case ImportList:
            // The bar offers the import with internet lookup; the home menu has the mobile import
            // and export in its place. Both end with the reader row.
            if (bar) {
                return {importRow(w.I),        importRow(w.U), importRow(w.L),
                        importAndLookupRow(w), kSeparator,     kImportFromReader};
            }
            return {importRow(w.I),     importRow(w.U),     importRow(w.L),   kSeparator,
                    importMobileRow(w), exportMobileRow(w), kImportFromReader};
        case PreferencesList:
            return preferencesMenu(opener, w);
        default:
            return {};
    }
}

}  // namespace ambrel::navigation
