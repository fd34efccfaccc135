#pragma once

#include "platform/Database.h"

#include <QImage>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// State of the record store's "datastore" module that other subsystems read and write: the
// connection settings, the start-up flag, the records on the record pages, the parts of the next
// generated IDs, the last search and the working values of the internet item lookup.
namespace ambrel::datastore {

// The picture of the record on a record page, and whether it was changed there since the record
// store read or stored it: a save writes or removes the stored picture only after a change, so that
// a stored picture that could not be read back is never lost by a routine save. Assigning a
// picture (a click on the picture box, the camera, a lookup, a new record) is a change.
class PagePicture {
public:
    PagePicture& operator=(QImage picture) {
        image_ = std::move(picture);
        changed_ = true;
        return *this;
    }
    // What the picture table holds for the record (a null image for none): no change.
    void load(QImage picture) {
        image_ = std::move(picture);
        changed_ = false;
    }
    // The record store wrote the picture to the picture table.
    void markStored() { changed_ = false; }

    const QImage& image() const { return image_; }
    bool isNull() const { return image_.isNull(); }
    bool changed() const { return changed_; }

private:
    QImage image_;
    bool changed_ = false;
};

// A search statement with its bound values, which travel together: opening a found record runs the
// statement of the last search again.
struct SearchQuery {
    QString statement;
    QVariantList values;
    // Statements whose rows follow this one's, read in turn once it has given its last: a search that
    // must test many rows itself tests them a range at a time (data/search/SubstringIndex.h).
    std::vector<SearchQuery> following;

    bool isEmpty() const { return statement.isEmpty(); }
    bool operator==(const SearchQuery&) const = default;
};

// Where a bulk operation stands with duplicate IDs.
enum class ImportState : int {
    None = 0,        // no CSV import, handheld synchronisation, stock count or component check runs
    Running = 1,     // one runs and has met no ID that exists already
    Duplicates = 2,  // it met one: the record existence check noted it instead of showing a message
};

// Where an internet item lookup puts what it finds, and what it does with the busy window.
enum class LookupMode : int {
    Batch = 0,   // the CSV import and the handheld window: into the items table; the busy window gets the message
    Screen = 1,  // into the item page on screen; the busy window is shown for it
    AllNew = 2,  // the lookup of all new items: into the items table; the busy window is the caller's
};

// Where the connection dialog was opened from.
enum class DatabaseSettingsOrigin : int {
    StartUp = 0,
    Preferences = 2,  // the preferences' "Database Settings" command; kept for the rest of the run
};

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // The back end, by its number in the connection file; a number of no back end means none.
    platform::DatabaseBackend server = platform::DatabaseBackend::Embedded;
    QString host;   // MySQL or database server host
    QString host2;  // kept in the connection file, used by no connection
    QString host3;
    QString host4;  // ODBC data source of the shared connection
    QString host5;
    QString databasename;  // database on a server back end; ODBC data source name
    QString datalocation;  // folder of the embedded files, ending with a separator, or empty
    // A database folder chosen in this run: written to the connection file, in force at the next start.
    std::optional<QString> nextdatalocation;
    QString dbusername;
    QString dbpassword;

    // True while the program starts up or loads settings; handlers that test it do nothing meanwhile.
    bool startingup = false;
    // The user name and password prompt's outcome: -1 while it is open, 1 OK, 0 Cancel.
    int dbuserret = 0;
    DatabaseSettingsOrigin dbsctrl = DatabaseSettingsOrigin::StartUp;

    // Prefix, counter part and suffix of the next generated user, item and location IDs.
    QString nextuserprefix;
    QString nextuserbody;
    QString nextusersuffix;
    QString nextitemprefix;
    QString nextitembody;
    QString nextitemsuffix;
    QString nextlocprefix;
    QString nextlocbody;
    QString nextlocsuffix;

    // The IDs of the records on the item, user and location pages, as last opened, added or saved.
    QString currentitemdbindex;
    QString currentuserdbindex;
    QString currentlocdbindex;
    // Their pictures.
    PagePicture CurrentPicture;
    PagePicture currentpicture2;
    PagePicture currentpicture3;

    // The last search of the search box, after its retry when there was one.
    SearchQuery searchquery;
    ImportState import = ImportState::None;

    // The internet item lookup: the code to look up (its first ten characters when it has fifteen),
    // the code as the caller gave it (a batch writes the item of that ID), where the result goes and
    // the codes that batch lookups did not find (each followed by CR).
    QString ifield;
    QString oifield;
    // A working value of the lookup, emptied before each one; nothing reads it.
    QString isearch;
    LookupMode onscreen = LookupMode::Screen;
    QString unfounditems;
};

// The internet item lookup's service as the program comes with it; the setting "lookupservice"
// names another.
inline const QString kLookupService = QStringLiteral("http://lookup.ambrel.example");

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline platform::DatabaseBackend& server = globals.server;
inline QString& host = globals.host;
inline QString& host2 = globals.host2;
inline QString& host3 = globals.host3;
inline QString& host4 = globals.host4;
inline QString& host5 = globals.host5;
inline QString& databasename = globals.databasename;
inline QString& datalocation = globals.datalocation;
inline std::optional<QString>& nextdatalocation = globals.nextdatalocation;
inline QString& dbusername = globals.dbusername;
inline QString& dbpassword = globals.dbpassword;
inline bool& startingup = globals.startingup;
inline int& dbuserret = globals.dbuserret;
inline DatabaseSettingsOrigin& dbsctrl = globals.dbsctrl;
inline QString& nextuserprefix = globals.nextuserprefix;
inline QString& nextuserbody = globals.nextuserbody;
inline QString& nextusersuffix = globals.nextusersuffix;
inline QString& nextitemprefix = globals.nextitemprefix;
inline QString& nextitembody = globals.nextitembody;
inline QString& nextitemsuffix = globals.nextitemsuffix;
inline QString& nextlocprefix = globals.nextlocprefix;
inline QString& nextlocbody = globals.nextlocbody;
inline QString& nextlocsuffix = globals.nextlocsuffix;
inline QString& currentitemdbindex = globals.currentitemdbindex;
inline QString& currentuserdbindex = globals.currentuserdbindex;
inline QString& currentlocdbindex = globals.currentlocdbindex;
inline PagePicture& CurrentPicture = globals.CurrentPicture;
inline PagePicture& currentpicture2 = globals.currentpicture2;
inline PagePicture& currentpicture3 = globals.currentpicture3;
inline SearchQuery& searchquery = globals.searchquery;
inline ImportState& import = globals.import;
inline QString& ifield = globals.ifield;
inline QString& oifield = globals.oifield;
inline QString& isearch = globals.isearch;
inline LookupMode& onscreen = globals.onscreen;
inline QString& unfounditems = globals.unfounditems;

}  // namespace ambrel::datastore
