#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

// Window coordinates of controls that more than one road uses, from the windows' control tables.
namespace ambrel::e2e::controls {

// The main window's title.
inline const QString kMain = QStringLiteral("Orvandel Ambrel");

constexpr int kMenuBar = 19;
constexpr QPoint kFileMenu{20, 10};                    // main window: the menu bar's "File"
constexpr QPoint kBookingMenu{424, 45 + kMenuBar};     // main window: the navigation bar's Box2 0 "Book In/Out"
constexpr QPoint kThermalClose{320, 56};               // thermal printer window: PushButton11 "Close"
constexpr QPoint kStartedClose{825, 572};              // Getting Started: BevelButton1 "Close"
constexpr QPoint kFirstRow{250, 184};                  // main window, record list: ListBox1's first row
constexpr QPoint kUserPhotograph{595, 217};            // main window, user page: Box2 9 "Photograph"
constexpr QPoint kPopular{100, 306 + kMenuBar};        // home page: Box3 22 "Popular"
constexpr QPoint kReportsLabels{100, 332 + kMenuBar};  // home page: Box3 3 "Reports/Labels"
constexpr QPoint kChooseType{216, 147 + kMenuBar};     // reports page: Box4 3 " Choose Type"
constexpr QPoint kChooseLayout{216, 174 + kMenuBar};   // reports page: Box4 4 "Choose Layout"
constexpr QPoint kEdit{867, 194 + kMenuBar};           // reports page: Box4 0 "Edit"
constexpr QPoint kItemListTitle{78, 262 + kMenuBar};   // reports page canvas: the "Item List" title
constexpr QPoint kDefaultSettings{83, 70};             // settings window: Box2 18 "Default Settings"
constexpr QPoint kInternetSettings{83, 100};           // settings window: Box2 2 "Internet Settings"
constexpr QPoint kSettingsOK{754, 466};                // settings window: Box2 1 "OK"
constexpr QPoint kImport{100, 396 + kMenuBar};         // home page: Box3 6 "Import"
constexpr QPoint kChooseFile{199, 372 + kMenuBar};     // import page, step 1: Box4 19
constexpr QPoint kStep1Next{842, 551 + kMenuBar};      // import page, step 1: Box4 14 "Next >"
constexpr QPoint kStep2Next{834, 551 + kMenuBar};      // import page, step 2: Box4 15 "Next >"
constexpr QPoint kRunImport{842, 551 + kMenuBar};      // import page, step 3: Box4 17 "Import"
constexpr QPoint kDescription{160, 182 + kMenuBar};    // item page: Itemfield 1
constexpr QPoint kBookingItemId{200, 165 + kMenuBar};  // booking page: itemid
constexpr QPoint kBookMultiples{210, 383};             // settings window, booking defaults: CheckBox5
constexpr QPoint kBookingMode{451, 151};               // settings window, booking defaults: prefpop 4
constexpr QPoint kSearchBox{648, 14 + kMenuBar};       // main window: Search
constexpr QPoint kReaderScans{300, 360};               // reader window: EditField1
constexpr QPoint kProcessBarcodes{124, 527};           // reader window: Box2 8 "Process Barcodes"

// The booking page's instructions: Canvas10 1.
constexpr QRect kBanner{668, 107 + kMenuBar, 237, 165};

}  // namespace ambrel::e2e::controls
