#pragma once

#include <QString>

namespace ambrel::parselabels {

// The main window as the label engine sees it: the record fields it prints from, the search box,
// the prompt and start fields of the reports and record list pages, the margins, the paging
// buttons and the page title. The engine knows no window: the program links the real one, and
// jobs without a window use DetachedWindow.
class WindowLink {
public:
    // Pages of the main window the engine tells apart.
    static constexpr int kReportsPage = 2;
    static constexpr int kRecordListPage = 3;

    virtual ~WindowLink();

    virtual int page() const = 0;                    // the page shown (TabPanel1)
    virtual QString itemfield(int index) const = 0;  // Itemfield 0 to 36
    virtual QString userfield(int index) const = 0;  // Userfield 0 to 24, 75 to 92
    virtual QString search() const = 0;              // the search box

    // labstart: 0 and 1 the start cell across and down, 2 to 4 the reports page's prompts (2 and
    // 3 also the first and last serial number), 5 to 7 the record list page's prompts.
    virtual QString labstart(int index) const = 0;
    virtual bool labstartShown(int index) const = 0;
    // Empties the prompt field and shows it with its caption (startlabel) and, on the reports
    // page, its search button (reportfind) when the list kind is not empty.
    virtual void showPrompt(int labstartIndex, int startlabelIndex, const QString& caption) = 0;
    virtual bool captionShown(int startlabelIndex) const = 0;
    virtual void showSearchButton(int reportfindIndex, const QString& listKind) = 0;
    virtual void makeSingleLine(int labstartIndex) = 0;

    virtual QString margin(int index) const = 0;  // Margins: 0 top, 1 left (mm)
    virtual QString repeatlabel() const = 0;      // "Repeat Each"
    virtual int previewScroll() const = 0;        // ScrollBar2, mm

    // Box4 24 "First 200", 25 "Previous 200", 26 "Next 200".
    virtual void enablePaging(int member, bool enabled) = 0;
    virtual void setPageTitle(const QString& title) = 0;    // Toplabel
    virtual void placeRecordList(int top, int height) = 0;  // ListBox1
};

}  // namespace ambrel::parselabels
