#pragma once

#include "platform/widgets/Control.h"

#include <QString>
#include <QStringList>

class QTextBrowser;

namespace ambrel::ui {

// A viewer of HTML pages given as source text, with a base folder for their relative links and
// pictures. When a page, a picture or a linked page it needs cannot be loaded, it raises its event
// Error once the page has been laid out (args.x the error number, args.text the message). Its
// selection answers the usual copy and select-all keys.
class HTMLViewer : public platform::Control {
public:
    static constexpr std::string_view kError = "Error";

    explicit HTMLViewer(QWidget* parent);

    void loadPage(const QString& source, const QString& baseFolder);
    QString pageSource() const { return source_; }
    // The document as the viewer holds it now, as plain text.
    QString plainText() const;
    int loads() const { return loads_; }

private:
    class Browser;
    QTextBrowser* browser() const;
    void failed(const QString& what);
    void reportFailures();

    QString source_;
    QStringList failures_;
    bool reportPending_ = false;
    int loads_ = 0;
};

}  // namespace ambrel::ui
