#pragma once

#include "labels/ThermalSink.h"
#include "thermal/PrinterLanguage.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>

namespace ambrel::testing {

// The commands the writers hand over, one entry a write.
class CollectedCommands : public thermal::CommandWriter {
public:
    void write(QByteArrayView command) override { writes << command.toByteArray(); }
    QByteArray bytes() const { return writes.join(); }
    QByteArrayList writes;
};

// The printer language of a make, with the window's first settings changed as a case asks.
struct LanguageRun {
    explicit LanguageRun(const QString& make, const std::function<void(parselabels::ThermalSettings&)>& change = {});

    parselabels::ThermalSettings settings;
    const thermal::PrinterLanguage* language;
    CollectedCommands out;
};

// The bytes of the golden file; with AMBREL_UPDATE_GOLDEN=1 in the environment the file is
// written from the bytes given instead (to be looked at before it is committed).
QByteArray golden(const QString& name, const QByteArray& made);

// A text of bytes as the tests write expected commands: "\r", "\n", "\x02" as in C.
inline QByteArray bytes(const char* text) { return QByteArray(text); }

}  // namespace ambrel::testing
