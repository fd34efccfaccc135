#include "ui/main/ItemDetailRecords.h"

#include "details/ItemLookup.h"

#include <tuple>

namespace ambrel::ui {

void ItemDetailRecords::ilookup(main&, const QString& code) { std::ignore = datastore::lookUpItemOnScreen(code); }

void ItemDetailRecords::ilookupallnew(main&) { datastore::ilookupallnew(); }

}  // namespace ambrel::ui
