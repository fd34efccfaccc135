/*
 * Turns settings records into lines an operator can read, for the messages about settings that
 * took their defaults after damage or were shortened on saving. settingNames looks up the key of
 * each Key or IdPart row in a table of pages and captions, and asks mainWindowName about the other
 * slots. It gathers the names by page and writes them out in page order; rows that get no name are
 * only counted.
 */
#include "prefs/SettingNames.h"

#include <QHash>

#include <array>

namespace ambrel::init {

namespace {

// The pages as the Preferences' buttons name them, in their order, then the main window.
enum class Page { DefaultSettings, Internet, Personalities, SerialNumbers, Organisation, Mobile, MainWindow, Count };

// Indexed by Page, so the texts must stand in the order of the enum. Count is no page but the
// number of them, and it sizes this array and the one in settingNames. A page added just before
// Count without a text here would get an empty heading.
constexpr std::array<QStringView, std::size_t(Page::Count)> kPages = {
    u"Default Settings", u"Internet Settings", u"Personalities",        u"Serial Numbers",
    u"Organisation",     u"Mobile Settings",   u"The main window's own"};

struct Named {
    Page page;
    QString caption;
};

// Keys are matched exactly, case included: "PrintInvoice" is found, "printinvoice" is not. A key
// that is not in the table is no error; settingNames counts its row among the settings that no
// window shows.
const QHash<QString, Named>& keyNames() {
    // The lambda runs once, at the first call, and the finished table is const. Later calls return
    // the same object, so iterators from separate calls can be compared.
    static const QHash<QString, Named> names = [] {
        QHash<QString, Named> table;
        const auto on = [&table](Page page, std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
            // insert replaces an entry, so a key listed twice would keep only its last page and
            // caption.
            for (const auto& [key, caption] : rows)
                table.insert(QString::fromUtf16(key), {page, QString::fromUtf16(caption)});
        };
        on(Page::DefaultSettings, {{u"loanperiod", u"Days Of Loan Period (Default)"},
                                   {u"skipdueback", u"Skip Field"},
                                   {u"loanoptions", u"Loan Options"},
                                   {u"bookingmode", u"Booking Mode"},
                                   {u"processname", u"Booking Process Name"},
                                   {u"mobilereaderscreen", u"Mobile Reader Screen Is Default Booking Screen"},
                                   {u"receipt", u"Print Receipt / Despatch Note When Booking"},
                                   {u"PrintInvoice", u"Print Invoice When Booking"},
                                   {u"PrintAddressNote", u"Print Despatch Label When Booking"},
                                   {u"defaultprinter", u"Default Printer"},
                                   {u"hideprintdialog", u"Hide Print Dialog"},
                                   {u"confirmbooking", u"Confirm When Booking"},
                                   {u"showoverdue", u"Show Overdue items when booking"},
                                   {u"batchmode", u"Book Multiples Of The Same Item (Inventory/Stock Control)"},
                                   {u"openingscreen", u"Opening Screen"},
                                   {u"selectid", u"Select ID Box on New Record"},
                                   {u"reorderwarning", u"Reorder Level Warning at Startup"},
                                   {u"itemdefault", u"Items Default Layer"},
                                   {u"autocap", u"Auto Capitalise Fields"},
                                   {u"copyloc", u"Copy Location Name To Field 2"},
                                   {u"readonly", u"Make Entry Screens Read Only"},
                                   {u"duedatequantity", u"Use Due Date Quantities"},
                                   {u"backuplocation", u"Backup location"}});
        on(Page::Internet, {{u"autollookup", u"Auto lookup items on the internet"},
                            {u"ilookupfield", u"Field To Lookup"},
                            {u"usdollars", u"Prices In US Dollars"},
                            {u"webproxy", u"Web Proxy Server"},
                            {u"lookupservice", u"Lookup Service"},
                            {u"webuser", u"Username"},
                            {u"webpass", u"Password"},
                            {u"emailreminder", u"Email Reminder"},
                            {u"timeout", u"Timeout (Secs)"},
                            {u"showdebug", u"Show Debug Windows"},
                            {u"enablewebshare", u"Enable Websharing (Port 2080)"},
                            {u"enableipshare", u"IP Sharing (Port 2081)"},
                            {u"ipshareallowed", u"IP Sharing Allowed Addresses"}});
        on(Page::Personalities, {{u"personality", u"Personality"}});
        on(Page::SerialNumbers, {{u"itemprefix", u"Next Item Serial Number (Prefix)"},
                                 {u"itemserialstart", u"Next Item Serial Number"},
                                 {u"itemsuffix", u"Next Item Serial Number (Suffix)"},
                                 {u"userprefix", u"Next User Serial Number (Prefix)"},
                                 {u"userserialstart", u"Next User Serial Number"},
                                 {u"usersuffix", u"Next User Serial Number (Suffix)"},
                                 {u"locprefix", u"Next Location Serial Number (Prefix)"},
                                 {u"locserialstart", u"Next Location Serial Number"},
                                 {u"locsuffix", u"Next Location Serial Number (Suffix)"},
                                 {u"serialdigits", u"Pad with 0 to"},
                                 {u"dispnumpre", u"Next Transaction Number (Prefix)"},
                                 {u"dispnumbody", u"Next Transaction Number"}});
        // The number in parentheses is part of the key's text: "companyinfo(3)" is found as one
        // whole string and gives "Road", and nothing here parses an index.
        on(Page::Organisation, {{u"companyinfo(0)", u"Organisation Name"},
                                {u"companyinfo(1)", u"Building"},
                                {u"companyinfo(2)", u"Department"},
                                {u"companyinfo(3)", u"Road"},
                                {u"companyinfo(4)", u"Town / City"},
                                {u"companyinfo(5)", u"County / State"},
                                {u"companyinfo(6)", u"Postal Code"},
                                {u"companyinfo(7)", u"Country"},
                                {u"companyinfo(8)", u"Telephone"},
                                {u"companyinfo(9)", u"Fax"},
                                {u"companyinfo(10)", u"Sales Tax Number"},
                                {u"companyinfo(11)", u"Email Address"},
                                {u"companyinfo(12)", u"Website Address"},
                                {u"companyinfo(13)", u"Bank Details"},
                                {u"companyinfo(14)", u"Terms And Conditions"},
                                {u"companyinfo(15)", u"Organisation Reg Number"},
                                {u"companyinfo(16)", u"Organisation Tax Number"},
                                {u"companyinfo(17)", u"User Field 1"},
                                {u"companyinfo(18)", u"User Field 2"},
                                {u"companyinfo(19)", u"User Field 3"},
                                {u"companyinfo(20)", u"Organisation Logo"},
                                {u"vatrate", u"Sales Tax Rate"}});
        on(Page::Mobile, {{u"mobilereader", u"Mobile Reader Type"}, {u"quenby", u"Serial Port"}});
        return table;
    }();
    return names;
}

// The record page whose field names a caption of the main window is.
QString fieldNames(int member) {
    // Both ranges include their ends and cover 18 members each. Every other number falls through
    // to the item page, such as 8, 27 or 93, so a further group of captions needs a range of its
    // own here.
    if (member >= 75 && member <= 92) return QStringLiteral("the location page's field names");
    if (member >= 9 && member <= 26) return QStringLiteral("the user page's field names");
    return QStringLiteral("the item page's field names");
}

// The name of a main-window setting; empty for one the window does not show.
QString mainWindowName(const SettingsRecord& row) {
    switch (row.slot) {
        case SettingSlot::Caption:
            return fieldNames(row.member);
        case SettingSlot::Margin:
            return QStringLiteral("the print margins");
        // Both coordinates give the same text, so that settingNames lists the place once when Left
        // and Top are both among the rows.
        case SettingSlot::Left:
        case SettingSlot::Top:
            return QStringLiteral("the window's place on the screen");
        case SettingSlot::ProgName:
            return QStringLiteral("the program's name");
        // Key and IdPart rows are named through keyNames and do not come here from settingNames.
        // The slots below them give an empty name, which settingNames counts as unseen.
        case SettingSlot::Key:
        case SettingSlot::IdPart:
        case SettingSlot::UserSerialNum:
        case SettingSlot::ItemSerialNum:
        case SettingSlot::ItemOrder:
        case SettingSlot::UserOrder:
        case SettingSlot::Reserved:
            break;
    }
    return {};
}

}  // namespace

// The pointers are read without a null check, so each must point to a living record; the callers
// pass addresses of rows in the settingsRecords() table. An empty vector gives an empty list.
QStringList settingNames(const std::vector<const SettingsRecord*>& rows) {
    std::array<QStringList, std::size_t(Page::Count)> onPage;
    int unseen = 0;
    for (const SettingsRecord* row : rows) {
        QString name;
        Page page = Page::MainWindow;
        // An IdPart row has a global of its own, but its value is also stored under its key, so
        // both slots are looked up the same way.
        if (row->slot == SettingSlot::Key || row->slot == SettingSlot::IdPart) {
            const auto found = keyNames().constFind(row->key);
            if (found != keyNames().constEnd()) {
                page = found->page;
                name = found->caption;
            }
        } else {
            name = mainWindowName(*row);
        }
        // Each row without a name counts, while equal names on one page are merged: captions for
        // members 9 to 13 give one entry, but two unnamed rows give 2.
        if (name.isEmpty()) {
            ++unseen;
        } else if (!onPage[std::size_t(page)].contains(name)) {
            onPage[std::size_t(page)] << name;
        }
    }
    QStringList lines;
    for (std::size_t page = 0; page < onPage.size(); ++page) {
        // Rows for Left, Top and the caption of member 9 give "The main window's own: the window's
        // place on the screen, the user page's field names". A page without names gets no line.
        if (!onPage[page].isEmpty()) lines << kPages[page].toString() + QStringLiteral(": ") + onPage[page].join(u", ");
    }
    // Comes after the pages, and can be the only line when no row got a name.
    if (unseen > 0) {
        lines << (unseen == 1 ? QStringLiteral("and 1 setting that no window shows")
                              : QStringLiteral("and %1 settings that no window shows").arg(unseen));
    }
    return lines;
}

}  // namespace ambrel::init
