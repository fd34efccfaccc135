#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <span>

// The layouts that come with the program, in the application folder: a layout that is still as some
// version shipped it is brought up to date at the start; one that the operator changed from an
// earlier version's is kept, and the new one is put beside it; one that the folder never had from
// the program is put in.
namespace ambrel::parselabels {

// One version of a layout that came with the program: its path inside LabelTemplates and the
// SHA-256 of its bytes, in hex.
struct ShippedLayoutVersion {
    QStringView path;
    QStringView sha256;
};

// Every version of every layout that has come with the program, this version's among them
// (ShippedLayoutVersions.cpp, made from the history of data/LabelTemplates by
// scripts/shipped-layouts.sh).
std::span<const ShippedLayoutVersion> shippedLayoutVersions();

// This version's layouts, built into the program.
QString shippedLayoutsFolder();

// The name under which a new layout is put beside the operator's own of `path`.
QString besideName(const QString& path);

// What the folder holds of the shipped layouts: for each path, the SHA-256 of the version it was
// last brought to, put in as or offered beside the operator's own. One "sha256 path" a line; lines that are
// no such pair are passed over.
using LayoutRecord = std::map<QString, QString>;
LayoutRecord readLayoutRecord(const QByteArray& bytes);
QByteArray layoutRecordBytes(const LayoutRecord& record);

struct ShippedLayouts {
    QString shipped;  // this version's layouts
    QString folder;   // the application folder's LabelTemplates
    QString record;   // the file of the LayoutRecord, kept from start to start
    std::span<const ShippedLayoutVersion> versions;
    // No version set the folder up before (the first start): a layout of other bytes there is the
    // operator's own from the start, with nothing new to offer beside it.
    bool newFolder = false;
};

// Brings each layout of the folder that holds the bytes of a version in `versions`, other than this
// one's, up to this version's. A layout the folder lacks is put in when the record names it not
// (told in a note, except on the first start); one that the record names was taken away and stays
// away. Beside one that holds other bytes (the operator's own), this version's goes under
// besideName() and a note tells the operator so, once: not where the record says the folder had
// this version already (the operator changed this version's), nor where nothing was ever shipped
// but this version's. Failures to read or write a layout are told; the rest go on.
[[nodiscard]] platform::Status updateShippedLayouts(const ShippedLayouts& layouts);

// The record's file in the preferences folder, "AMlayouts.prf".
QString layoutRecordFile();

// How to have back a shipped layout that is gone from the folder: the record's lines that name it,
// each whole, to take out (the start puts back one that the record names not); nothing for a layout
// that is there or that the program does not ship.
std::optional<QString> removedLayoutAdvice(const QString& layoutsFolder, const QString& layout, const QString& record);

}  // namespace ambrel::parselabels
