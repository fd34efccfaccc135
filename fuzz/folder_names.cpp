// Folder names taken from files (the personality that the settings file names): each line of the
// input, as a name, either gives the folder of that name directly inside the application folder
// or nothing, and making the folder creates nothing anywhere else.
#include "FuzzSupport.h"

#include "platform/Application.h"
#include "prefs/PrefsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

using namespace ambrel;

namespace {

constexpr qsizetype kNames = 16;

// An application folder inside a folder of its own, which is the current folder while a name is
// used: a name that leaves the application folder, or is taken relative to the current folder,
// lands in it.
struct Setting {
    QTemporaryDir root;
    QString app;
    bool ready = false;
};

Setting& setting() {
    static Setting state;
    static const bool made = [] {
        fuzzing::startApplication();
        state.app = QDir(state.root.path()).filePath(QStringLiteral("app"));
        state.ready = state.root.isValid() && QDir().mkpath(state.app);
        platform::setAppFolderForTests(state.app);
        return true;
    }();
    (void)made;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setting& s = setting();
    fuzzing::check(s.ready, "the folders are made");
    fuzzing::clearMessages();
    const QStringList names = QString::fromUtf8(fuzzing::bytes(data, size)).split(u'\n');
    for (const QString& name : names.mid(0, kNames)) {
        const QSet<QString> before = fuzzing::entries(s.root.path());
        std::optional<QString> folder;
        {
            const fuzzing::CurrentFolder inside(s.root.path());
            if (const platform::Result<QString> made = init::getanyfolder(name)) folder = *made;
        }
        fuzzing::check(folder.has_value() == init::plainFolderName(name), "a plain name gives its folder", name);
        QSet<QString> made = fuzzing::entries(s.root.path()) - before;
        if (folder) {
            const QFileInfo info(*folder);
            fuzzing::check(info.absolutePath() == s.app && info.fileName() == name,
                           "the folder lies directly inside the application folder", *folder);
            fuzzing::check(info.isDir(), "a folder given back is there", *folder);
            made.remove(QStringLiteral("app/") + name);
        }
        fuzzing::check(made.isEmpty(), "nothing else is made", fuzzing::listed(made));
        QDir(s.app).removeRecursively();
        QDir().mkpath(s.app);
    }
    return 0;
}
