#pragma once

#include <QString>

// The web booking page's entry points (datastore.webdbbookout, datastore.webdbbookin): the web
// server hands them the posted user ID, item ID and due-back text. They check the user and the
// item, refuse what cannot be booked and hand the booking to the booking step as a web booking
// (one unit, no questions, the booking page left as it is). A refusal, by the checks or by the
// booking step (an item reserved by another user, a booking that could not be written), comes
// back as False with its text in `message`, which is otherwise left as the caller set it.
namespace ambrel::datastore {

// An item that is out is refused while its units in stock read "0"; otherwise it is booked out
// again to the requesting user. A web book-out carries no transaction number.
bool webdbbookout(const QString& userid, const QString& itemid, const QString& duedate, QString& message);
// A blank user ID books in without a user check; an item held by another user is booked in
// without a question.
bool webdbbookin(const QString& userid, const QString& itemid, const QString& duedate, QString& message);

}  // namespace ambrel::datastore
