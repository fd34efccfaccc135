#pragma once

#include "platform/widgets/Window.h"
#include "ui/common/RecordListKinds.h"

#include <QVariantList>

#include <optional>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

// The record list window: the operator picks a user, an item, a location or a log row from a
// searchable list, and the pick goes where the main window's imposcre says (Part of its caller's
// contract: set imposcre, set datalist, call the kind's filler, show the window, read
// init::cancelled). In import mode it lists the IDs that a handheld stock import missed, and OK
// saves them to a text file.
class ListWindow : public platform::Window {
public:
    ListWindow();

    static ListWindow& instance();
    static ListWindow* existingInstance();

    // 1: import mode; anything else: a picker.
    int import = 0;
    // The list kind ("ambreluser", "ambrelitem", "ambrelloc", "ambrellog"), optionally followed by
    // "~" and a stored query that the fillers run while imposcre is 2.
    QString datalist;

    // The fillers: an empty statement lists the whole table (or the stored query, see datalist);
    // otherwise the statement runs with `values` bound to its placeholders in order.
    void getlocationlist(const QString& statement = {}, const QVariantList& values = {});
    void getcustomerlist(const QString& statement = {}, const QVariantList& values = {});
    void gettheitemlist(const QString& statement = {}, const QVariantList& values = {});
    void getloglist(const QString& statement = {}, const QVariantList& values = {});
    void cancelit();
    void returnit();

    platform::ListBox& ListBox1() const;

    // Handlers.
    void ListBox1_DoubleClick();
    bool ListBox1_CellBackgroundPaint(QPainter& g, int row, int column);
    void ListBox1_Change();
    bool ListBox1_KeyDown(const QString& key);
    void ListBox1_KeyUp(const QString& key);
    void PushButton1_Action();
    void PushButton1_Open();
    void PushButton2_Action();
    bool Box1_MouseDown(int x, int y);
    void Box1_MouseUp(int x, int y);
    void Canvas1_Paint(QPainter& g);
    bool TextField1_KeyDown(const QString& key);
    void TextField1_KeyUp(const QString& key);

    // Whether the Shift key is held while a users list fills; tests decide it (nullopt: the
    // keyboard's).
    static void setShiftHeldForTests(std::optional<bool> held);

protected:
    void onOpen() override;

private:
    // The statement that fills the list, and how far its rows have been read.
    struct Filling {
        const recordlists::Kind* kind = nullptr;
        QString statement;
        QVariantList values;
        // The statement is the kind's own (the whole table or the search), which the back end may
        // read a part at a time from where the last part ended, and sort; `condition` is the
        // search's (empty for the whole table), with the values.
        bool own = false;
        QString condition;
        // The search's rows in parts that follow one another in the table's order, where it has them
        // (SubstringNarrowing::parts): read in turn while the list is in that order.
        QList<databaseutils::SubstringNarrowing::Part> inTurn;
        databaseutils::ListReader reader;
        qint64 read = 0;  // rows of the statement in the list
        // The sorts since the fill, the last one first.
        std::vector<recordlists::SortKey> order;
        // The users list's extra row, and whether it has found its place among the sorted rows read.
        QStringList extra;
        bool extraPlaced = false;
        // The row chosen before a sort, chosen again when it comes.
        QStringList chosen;
    };

    void fill(QStringView key, const QString& statement, const QVariantList& values);
    // The window's own statement: every row of the kind's table, or those the condition keeps.
    void fillOwn(const recordlists::Kind& kind, QString condition, QVariantList values,
                 QList<databaseutils::SubstringNarrowing::Part> inTurn = {});
    // Fills the list anew with the rows of the statement (the users list's extra row while Shift is
    // held).
    void start(Filling filling);
    // Empties the list and shows the first part of the rows, the first row chosen where asked.
    void showFirstPart(bool chooseFirst);
    // The rows again, sorted by the back end, the list's earlier sorts breaking ties.
    void sortRows(int column, bool ascending);
    // Adds the next `count` rows of the statement (every row where the back end cannot read part of
    // them); whether rows are left after them. Nothing is left when the statement was refused.
    bool addRows(qint64 count, bool firstPart);
    // The next rows of the statement, or nothing where the back end refused it (already told); `whole`
    // where every row came.
    std::optional<QList<QStringList>> readRows(platform::Database& db, qint64 count, bool& whole);
    // The sorted rows of a part, with the users list's extra row in its place among them once it is.
    void placeExtraRow(QList<QStringList>& cells, bool last);
    void saveMissingList();

    Filling filling_;
};

}  // namespace ambrel::ui
