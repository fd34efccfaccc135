// The lookup service's replies: any text is taken apart without a fault; a reply that names an
// item always gives its title and the two stock fields, and never a value the fields must not take.
#include "FuzzSupport.h"

#include "details/LookupReply.h"

#include <QMap>

using namespace ambrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    const QString reply = QString::fromUtf8(fuzzing::bytes(data, size));

    const QMap<int, QString> fields = datastore::replyFields(reply);
    if (!fields.isEmpty()) {
        fuzzing::check(fields.contains(1) && fields.value(15) == u"1" && fields.value(29) == u"1",
                       "a named item has its title and the stock fields", reply);
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        fuzzing::check(it.key() >= 1 && it.key() <= 36, "values go to item fields 1 to 36", reply);
        fuzzing::check(!it.value().isEmpty() && it.value() != u"-1", "no empty or \"-1\" value is written", it.value());
    }
    const QString author = datastore::extractline(reply, QStringLiteral("Author: "));
    if (!author.isEmpty()) {
        fuzzing::check(datastore::surnameFirst(author).contains(QStringLiteral(", ")),
                       "an author is written surname first", author);
    }
    (void)datastore::extractimage(reply);
    return 0;
}
