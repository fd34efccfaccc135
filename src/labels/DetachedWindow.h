#pragma once

#include "labels/WindowLink.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <array>

namespace ambrel::parselabels {

// The main window's fields held in memory, as a freshly opened window has them: jobs without a
// window (the program's start-up before the window exists, and the tests) read these.
class DetachedWindow final : public WindowLink {
public:
    DetachedWindow();

    int page() const override { return shownPage; }
    QString itemfield(int index) const override { return items.value(index); }
    QString userfield(int index) const override { return users.value(index); }
    QString search() const override { return searchText; }
    QString labstart(int index) const override;
    bool labstartShown(int index) const override { return shownFields.contains(index); }
    void showPrompt(int labstartIndex, int startlabelIndex, const QString& caption) override;
    bool captionShown(int startlabelIndex) const override { return captions.contains(startlabelIndex); }
    void showSearchButton(int reportfindIndex, const QString& listKind) override;
    void makeSingleLine(int) override {}
    QString margin(int index) const override { return index == 0 ? topMargin : leftMargin; }
    QString repeatlabel() const override { return repeat; }
    int previewScroll() const override { return scroll; }
    void enablePaging(int member, bool enabled) override { paging[member] = enabled; }
    void setPageTitle(const QString& title) override { pageTitle = title; }
    void placeRecordList(int top, int height) override { listPlace = {top, height}; }

    int shownPage = 0;
    QMap<int, QString> items;
    QMap<int, QString> users;
    QString searchText;
    std::array<QString, 8> fields;  // labstart
    QSet<int> shownFields;
    QMap<int, QString> captions;       // startlabel members shown, with their text
    QMap<int, QString> searchButtons;  // reportfind members shown, with their list kind
    QString topMargin = QStringLiteral("0");
    QString leftMargin = QStringLiteral("0");
    QString repeat = QStringLiteral("1");
    int scroll = 0;
    QMap<int, bool> paging;
    QString pageTitle;
    std::array<int, 2> listPlace{135, 389};
};

}  // namespace ambrel::parselabels
