#include "ui/common/HTMLViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

namespace ambrel::ui {

// The browser notes the resources it could not load.
class HTMLViewer::Browser : public QTextBrowser {
public:
    Browser(QWidget* parent, HTMLViewer& viewer) : QTextBrowser(parent), viewer_(viewer) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (resource.isNull() && (name.isRelative() || name.isLocalFile())) viewer_.failed(name.toString());
        return resource;
    }

private:
    HTMLViewer& viewer_;
};

HTMLViewer::HTMLViewer(QWidget* parent) : Control(new Browser(parent, *this)) {
    browser()->setOpenLinks(true);
    browser()->setOpenExternalLinks(false);
}

QTextBrowser* HTMLViewer::browser() const { return static_cast<QTextBrowser*>(widget()); }

void HTMLViewer::loadPage(const QString& source, const QString& baseFolder) {
    ++loads_;
    source_ = source;
    browser()->setSearchPaths({baseFolder});
    browser()->document()->setBaseUrl(QUrl::fromLocalFile(QDir(baseFolder).absolutePath() + u'/'));
    browser()->setHtml(source);
    // Fetches the page's pictures now, shown or not, so that what it lacks is known at once.
    QTextDocument& document = *browser()->document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            }
        }
    }
}

QString HTMLViewer::plainText() const { return browser()->toPlainText(); }

void HTMLViewer::failed(const QString& what) {
    failures_ << what;
    if (reportPending_) return;
    reportPending_ = true;
    // After the page is laid out: a handler that loads a page again must not do it from inside
    // the layout of the one before.
    QTimer::singleShot(0, widget(), [this] { reportFailures(); });
}

void HTMLViewer::reportFailures() {
    reportPending_ = false;
    if (failures_.isEmpty()) return;
    platform::EventArgs args{.text = QStringLiteral("Cannot load ") + failures_.join(QStringLiteral(", ")), .x = -1};
    failures_.clear();
    raise(kError, args);
}

}  // namespace ambrel::ui
