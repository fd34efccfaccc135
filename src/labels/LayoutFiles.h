#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ambrel::parselabels {

class LabelList;

// The layouts the program opens by their fixed names, in the folder "LabelTemplates".
namespace layouts {
inline constexpr QStringView kFolder = u"LabelTemplates";
inline constexpr QStringView kLabelsFolder = u"Labels";
inline constexpr QStringView kDefaultLayout = u"Default Layout";
inline constexpr QStringView kItemList = u"Item List";
inline constexpr QStringView kUserList = u"User List";
inline constexpr QStringView kLocationList = u"Location List";
inline constexpr QStringView kOverdueItems = u"Show Overdue Items";
inline constexpr QStringView kReorderLevels = u"Reorder Levels";
inline constexpr QStringView kItemLabel = u"ItemLabel";
inline constexpr QStringView kShippingReceipt = u"Shipping Receipt";
inline constexpr QStringView kInvoice = u"Invoice";
inline constexpr QStringView kAddressLabel = u"Address Label";
inline constexpr QStringView kMissingList = u"MissingList";
inline constexpr QStringView kMissingList2 = u"MissingList2";
inline constexpr QStringView kCurrentItemFolder = u"CurrentItem";
inline constexpr QStringView kPopularReportsFolder = u"Popular Reports";
inline constexpr QStringView kReportsCategory = u"Reports";
}  // namespace layouts

// One layout of a list: the title its file shows (or its file name) and the file's name.
struct LayoutEntry {
    QString title;
    QString fileName;
};

// The folder "LabelTemplates" beside the application, made when missing (also kept in lpath2).
QString layoutsFolder();
// A layout's full path by its name in "LabelTemplates" or one of its subfolders.
QString layoutPath(const QString& name, const QString& subfolder = {});
// The folder of a layout group: "LabelTemplates" itself for none or "Reports", else its subfolder.
QString groupFolder(const QString& group);

// The title of a layout file: its second line when that begins "<Title", from its 8th character
// up to its last but one, read from the first 500 bytes; else the file's name.
QString layoutTitle(const QString& path);
// The layouts of a folder, in name order: every file except folders, names beginning with "."
// and names ending ".prt" or ".ppt", and in "LabelTemplates" itself "Default Layout" (a copy).
QList<LayoutEntry> listLayouts(const QString& folder);

// The rows of a layout pop-up: first "Choose List" (n 0) or "Choose Layout" (any other n), which names
// no file; the reports of "LabelTemplates"; with n 1 also the label layouts of its "Labels" folder,
// each row's title followed by two blanks and its file named within "Labels". Sets lpath2 to
// "LabelTemplates", whose path a chosen row's file is taken in (SetLabelLayoutName).
QList<LayoutEntry> readlayouts(int n);

// Where the operator is: the chosen layout's group ("Reports" for the top folder), ">" and its
// title; empty with no layout chosen.
QString chosenLayoutCaption();

// The layout to print: a path, or a list entry, which names its file (never its title).
void SetLabelLayoutName(const QString& path);
void SetLabelLayoutName(const QString& folder, const LayoutEntry& entry);
// The list that list jobs fill.
void SetLabelListBox(LabelList* list);

}  // namespace ambrel::parselabels
