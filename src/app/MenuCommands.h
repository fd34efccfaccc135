#pragma once

#include <QStringView>

// The application's menu handlers, one per item of the menu bar that the program handles itself.
// Each returns what the handler tells the menu system: true for the quick-start window and the
// book-out item, false for the rest. Most forward to the main window's page commands.
namespace ambrel::app::menucommands {

bool NavigationGotoMainMenu_Action();
bool NavigationListOverdueItems_Action();
bool NavigationBookInOut_Action();
bool NavigationItemDetails_Action();
bool NavigationUserDetails_Action();
bool NavigationPreferences_Action();
bool NavigationReports_Action();
bool SearchFindinUsers_Action();
bool SearchFindinItems_Action();
bool FileNew_Action();
bool FileUser_Action();
bool SearchShowNextSetOfRecords_Action();
bool SearchShowPreviousSetOfRecords_Action();
bool about_Action();
bool SearchSearchforitemoninternet_Action();
bool FilePrint_Action();
bool NavigationLocation_Action();
bool NavigationSetLocation_Action();
bool fileBackup_Action();
bool HelpPDFmanual_Action();
bool ViewQuickStart_Action();
bool navBookout_Action();

// The handler bound to the menu item of that name, or nullptr for an item the program leaves to
// the system (Quit, the Edit items, separators).
using Handler = bool (*)();
Handler handlerFor(QStringView item);

}  // namespace ambrel::app::menucommands
