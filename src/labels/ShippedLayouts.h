#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

#include <span>

// The layouts that come with the program, once an earlier version has put them into the
// application folder: a layout that is still as one version of the program shipped it is brought
// up to date at the start; one that the operator changed is kept, and the new one is put beside it.
namespace ambrel::app {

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

struct ShippedLayouts {
    QString shipped;  // this version's layouts
    QString folder;   // the application folder's LabelTemplates
    // The new layouts put beside the operator's own so far, one "sha256 path" a line: each is told
    // once, and one the operator took away again is not put back.
    QString offered;
    std::span<const ShippedLayoutVersion> versions;
};

// Brings every layout of the folder that holds the bytes of a version in `versions`, other than
// this one's, up to this version's; a layout the folder lacks stays missing. Next to one that holds
// other bytes (the operator's), this version's goes under besideName() once, and the result's note
// tells the operator so. Failures to read or write a layout are told; the rest go on.
[[nodiscard]] platform::Status updateShippedLayouts(const ShippedLayouts& layouts);

}  // namespace ambrel::app
