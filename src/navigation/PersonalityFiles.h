#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A personality's files: the folder "Personalities" beside the application holds one folder per
// personality, and each of those an "English" folder with the record titles (datanames.fil), the
// default field captions (fieldnames.fil) and the default register layouts ("DefaultLists").
namespace ambrel::navigation {

// The folder of the personality of that name. A name is taken only when it names one folder
// directly under "Personalities" (no separator, not "." or ".."); nothing otherwise.
std::optional<QString> personalityFolder(const QString& name);
// Its "English" folder, where its files are.
std::optional<QString> personalityFiles(const QString& name);

// The first 32,767 bytes of a personality file as text (UTF-8, or one byte a character for a file
// that is not UTF-8); a character that the limit cuts is dropped whole. Nothing when the file
// cannot be read.
std::optional<QString> readPersonalityFile(const QString& path);

struct RecordTitles {
    QString item = QStringLiteral("item");
    QString user = QStringLiteral("user");
    QString location = QStringLiteral("location");

    bool operator==(const RecordTitles&) const = default;
};

// The titles of a datanames.fil text: lines cut at CR alone (an LF stays in its line), the user
// title on line 2, the item title on line 4 and the location title on line 6, each as it stands; a
// line the text does not have gives an empty title.
RecordTitles titlesFromDatanames(const QString& text);

// The titles that ui::MainWindow::setdatanames sets: the built-in words when the name is "default" (any
// case), when the personality setting is empty or names no folder of its own, or when its
// datanames.fil cannot be read; else the file's.
RecordTitles personalityTitles(const QString& name, const QString& personalitySetting);

// The field captions that a fieldnames.fil text gives one record page, as (Fieldlabel member,
// caption) in caption order. The text is cut into sections at "<": the second holds the users'
// captions, the third the items', the fourth the locations'. Each begins with a heading of 6
// characters ("Users" and a CR; 10 for "Locations" and a CR), then the captions cut at CR. Users
// and locations take as many captions as the section has, at most 18 (members 9 to 26 and 75 to
// 92); items always 16 (members 0 to 8, then 119 to 125), empty beyond the section's end. A section
// the file does not have changes nothing.
enum class CaptionPage { Users, Items, Locations };
QList<std::pair<int, QString>> fieldCaptions(const QString& text, CaptionPage page);

}  // namespace ambrel::navigation
