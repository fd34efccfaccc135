/*
 * Turns the page title's text into a PageTitle, so that the rest of the page logic can test a
 * value instead of comparing words. pageTitle tries the fixed titles, then two beginnings, then
 * the titles built from the item word in force. The predicates group the results, and
 * requiredFieldMessages words its messages from the same record words.
 */
#include "mainmod/PageTitles.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "platform/Text.h"

namespace ambrel::mainmod {

namespace {

bool startsAs(QStringView title, QStringView word) {
    return title.size() >= word.size() && platform::sameText(title.left(word.size()), word);
}

QString filledIn(const QString& field) { return field + QStringLiteral(" ID field must be filled in"); }

}  // namespace

PageTitle pageTitle(QStringView title) {
    using platform::sameText;
    if (sameText(title, u"Book In/Out")) return PageTitle::BookInOut;
    if (sameText(title, u"Book Out")) return PageTitle::BookOut;
    if (sameText(title, u"Book In")) return PageTitle::BookIn;
    if (sameText(title, u"Process")) return PageTitle::Process;
    if (sameText(title, u"Withdraw Deposit")) return PageTitle::WithdrawDeposit;
    if (sameText(title, u"Add Deposit")) return PageTitle::AddDeposit;
    // Only the beginning counts for the two reservation titles, so they are recognised whatever
    // item word follows.
    if (startsAs(title, u"Reserve")) return PageTitle::Reserve;
    if (startsAs(title, u"Cancel Reservation")) return PageTitle::CancelReservation;
    // The title is built anew at each call: with the item word "Laptop" it is "Set An Laptops
    // Location". A title still showing an earlier item word would come out as Other.
    if (sameText(title, QStringLiteral("Set An ") + init::itemWord() + QStringLiteral("s Location"))) {
        return PageTitle::SetLocation;
    }
    if (sameText(title, QStringLiteral("Set ") + init::itemWord() + QStringLiteral(" Component"))) {
        return PageTitle::SetComponent;
    }
    if (sameText(title, QStringLiteral("Remove ") + init::itemWord() + QStringLiteral(" Component"))) {
        return PageTitle::RemoveComponent;
    }
    return PageTitle::Other;
}

bool bookingTitle(PageTitle title) {
    return title == PageTitle::BookInOut || title == PageTitle::BookOut || title == PageTitle::BookIn ||
           title == PageTitle::Process;
}

bool userLookupTitle(PageTitle title) { return bookingTitle(title) || title == PageTitle::Reserve; }

bool depositTitle(PageTitle title) { return title == PageTitle::WithdrawDeposit || title == PageTitle::AddDeposit; }

// The first message belongs to the user field, whatever that field holds under the title, so the
// location and the master item come first. The order must match RequiredFields.
RequiredFields requiredFieldMessages(PageTitle title) {
    switch (title) {
        case PageTitle::SetLocation:
            return {filledIn(init::locationWord()), filledIn(init::itemWord())};
        case PageTitle::SetComponent:
        case PageTitle::RemoveComponent:
            return {filledIn(QStringLiteral("Master ") + init::itemWord()),
                    filledIn(QStringLiteral("Component ") + init::itemWord())};
        // Titles without a case of their own, Other included, ask for the user and the item.
        default:
            return {filledIn(init::userWord()), filledIn(init::itemWord())};
    }
}

}  // namespace ambrel::mainmod
