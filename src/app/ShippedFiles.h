#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

#include <array>

namespace ambrel::app {

// The folders of files that come with the program and that the operator may change: the layouts,
// the value lists, the personalities, the getting-started pages and the web booking pages.
inline constexpr std::array<QStringView, 5> kShippedFolders = {u"LabelTemplates", u"DataList", u"Personalities",
                                                               u"help", u"webshare"};

// Copies every shipped file of the program's folder that the application folder lacks, folder by
// folder; a file already there (perhaps the operator's own) is never replaced. Nothing is done
// when both folders are one. The result names the files that could not be copied.
[[nodiscard]] platform::Status installShippedFiles(const QString& programFolder, const QString& applicationFolder);

}  // namespace ambrel::app
