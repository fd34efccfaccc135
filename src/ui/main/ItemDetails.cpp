/*
 * Connects the item page's code to the main window through two registries: MainHandlers takes
 * event handlers by name, MainServices takes the objects that answer lookup events and record
 * commands. The lambdas pick out of the event arguments what each handler needs, and return a
 * fixed false where the handler's call yields no answer.
 */
#include "ui/main/ItemDetails.h"

#include "platform/widgets/Events.h"
#include "ui/main/Box4Bar.h"
#include "ui/main/ItemDetailRecords.h"
#include "ui/main/ItemLookupScreen.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordOpening.h"

#include <memory>

namespace ambrel::ui {

void installItemDetails() {
    MainHandlers::set("Box4_MouseDown",
                      [](MainWindow& window, platform::EventArgs& args) { return Box4_MouseDown(window, args.index); });
    MainHandlers::set("Box4_MouseUp", [](MainWindow& window, platform::EventArgs& args) {
        Box4_MouseUp(window, args.index);
        return false;
    });
    MainHandlers::set("ListBox1_DoubleClick", [](MainWindow& window, platform::EventArgs&) {
        ListBox1_DoubleClick(window);
        return false;
    });
    MainHandlers::set("ListBox1_KeyDown", [](MainWindow& window, platform::EventArgs& args) {
        return ListBox1_KeyDown(window, args.text);
    });
    MainHandlers::set("ListBox1_CellBackgroundPaint", [](MainWindow& window, platform::EventArgs& args) {
        // The null test comes first, so the painter is dereferenced only when there is one.
        return args.painter != nullptr && ListBox1_CellBackgroundPaint(window, *args.painter, args.row);
    });

    MainServices::current().lookup = std::make_shared<LookupEvents>();
    // Assigning replaces the provider held before.
    MainServices::current().records = std::make_shared<ItemDetailRecords>();
}

}  // namespace ambrel::ui
