#pragma once

#include "platform/widgets/Control.h"
#include "platform/widgets/Window.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

// The controls that a window's handlers ask for by name (Window::need with a written name), read
// from the handlers' source files, each checked against the controls that the window's rows made:
// a name that is not there fails here rather than in front of the operator. A window test includes
// this (it needs the source folder as AMBREL_SOURCE_FOLDER).
namespace ambrel::testing {

struct HandlerSource {
    const char* file;      // under the source folder: "src/ui/pos/POS.cpp"
    const char* receiver;  // "" for the window's own calls, else what stands before need ("window.")
};

inline void expectNeededControlsExist(const platform::Window& window, std::initializer_list<HandlerSource> sources) {
    for (const HandlerSource& source : sources) {
        SCOPED_TRACE(std::string(source.file) + " " + source.receiver);
        QFile file(QStringLiteral(AMBREL_SOURCE_FOLDER "/") + QString::fromLatin1(source.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString receiver = QString::fromLatin1(source.receiver);
        // A call of the window's own has nothing before need that names another object.
        const QString before = receiver.isEmpty() ? QStringLiteral("(?<![\\w.>:])")
                                                  : QStringLiteral("(?<!\\w)") + QRegularExpression::escape(receiver);
        const QRegularExpression call(before + QStringLiteral("need(?:<[^>]*>)?\\(u\"(\\w+)\"(\\s*,)?"));
        int names = 0;
        for (const QRegularExpressionMatch& match : call.globalMatch(text)) {
            ++names;
            const QString name = match.captured(1);
            const bool member = !match.captured(2).isEmpty();
            bool found = false;
            for (const platform::Control* control : window.controls()) {
                if (control->name().compare(name, Qt::CaseInsensitive) == 0 &&
                    (control->index() != platform::kNoIndex) == member) {
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "the window " << window.className().toStdString() << " has no "
                               << (member ? "array " : "control ") << name.toStdString();
        }
        EXPECT_GT(names, 0) << "no control asked for: the file or its receiver is not what the table says";
    }
}

}  // namespace ambrel::testing
