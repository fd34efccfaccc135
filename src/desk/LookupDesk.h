#pragma once

#include "details/ItemLookup.h"

#include <QString>

// The internet item lookup as the operator meets it at the desk (details/ItemLookup.h): what a
// lookup tells is shown through the responder, and a batch's question is asked.
namespace ambrel::desk {

datastore::LookupOutcome lookUpItemOnScreen(const QString& code);
void ilookupallnew();
void checkinternetconnection();
// The copy of the item database with reduced pictures (datastore::resizepictures), its failure
// shown.
void resizepictures(int startRecord);

}  // namespace ambrel::desk
