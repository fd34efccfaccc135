/*
 * Resets the connection settings, the start-up flag and the next-ID parts, but leaves the
 * pictures, the last search and the lookup values alone.
 */
#include "core/Datastore.h"

namespace ambrel::datastore {

void resetState() {
    server = 0;
    host.clear();
    host2.clear();
    host3.clear();
    host4.clear();
    host5.clear();
    databasename.clear();
    datalocation.clear();
    dbusername.clear();
    dbpassword.clear();
    startingup = false;
    dbsctrl = 0;
    // The list holds pointers, so the loop empties the shared strings themselves.
    for (QString* part : {&nextuserprefix, &nextuserbody, &nextusersuffix, &nextitemprefix, &nextitembody,
                          &nextitemsuffix, &nextlocprefix, &nextlocbody, &nextlocsuffix}) {
        part->clear();
    }
}

}  // namespace ambrel::datastore
