/*
 * Lets an operator choose a picture for a record and paints it on the page. Each canvas is tied to
 * a record kind, and the kind's row in the record store owns the picture that both the click and
 * the paint handler use. A click loads the file, stores its thumbnail there and repaints the
 * canvas; nothing here writes the record to disk.
 */
#include "ui/recordpages/PictureCanvases.h"

#include "core/Datastore.h"
#include "core/EditRight.h"
#include "platform/Pictures.h"
#include "platform/Responder.h"
#include "platform/widgets/Control.h"
#include "ui/common/PictureBox.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordPageSupport.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <QPainter>

#include <array>
#include <string>
#include <string_view>

namespace ambrel::ui::recordpages {

namespace {

constexpr int kLargestSide = 150;

struct PictureCanvas {
    std::string_view name;
    RecordKind kind;
};
// The handlers keep references to these entries, which is sound because the array lives as long as
// the program.
constexpr std::array<PictureCanvas, 3> kCanvases = {{
    {"Canvas8", RecordKind::Item},
    {"Canvas11", RecordKind::User},
    {"Canvas12", RecordKind::Location},
}};

datastore::PagePicture& pictureOf(RecordKind kind) { return *datastore::recordKind(kind).picture; }

// A string_view need not end in a zero byte, so its length is passed along.
QString nameOf(const PictureCanvas& canvas) {
    return QString::fromLatin1(canvas.name.data(), static_cast<qsizetype>(canvas.name.size()));
}

void choosePicture(MainWindow& window, const PictureCanvas& canvas) {
    if (!init::mayEdit()) return;
    const QString path = platform::responder().openFile({});
    if (path.isEmpty()) return;
    // Choosing marks the record as changed, even when the file then proves unreadable.
    markChanged(window, canvas.kind);
    const platform::Result<QImage> picture = platform::loadPicture(path);
    if (!picture || picture->isNull()) {
        platform::responder().message(QStringLiteral("This format is not supported"));
        return;
    }
    // Replaced only after a successful load, so an unsupported file leaves the earlier picture in
    // place.
    pictureOf(canvas.kind) = pictureThumbnail(*picture);
    if (platform::Control* shown = window.control(nameOf(canvas))) shown->widget()->repaint();
}

void paintCanvas(const PictureCanvas& canvas, QPainter& g) {
    // The hint invites only an operator who may add a picture.
    paintPictureBox(g, pictureOf(canvas.kind).image(), init::mayEdit());
}

}  // namespace

QImage pictureThumbnail(const QImage& picture) {
    const int width = picture.width();
    // Only the width counts: a picture of 600 by 300 gives 600 / (600 / 150.0) = 150 and becomes
    // 150 by 150, and one 100 wide becomes 100 by 100.
    const int side = width > kLargestSide ? static_cast<int>(width / (width / double(kLargestSide))) : width;
    QImage thumbnail(side, side, QImage::Format_RGB16);
    // A new QImage holds undefined pixels, and transparent parts of the picture would let them
    // show through.
    thumbnail.fill(Qt::white);
    QPainter g(&thumbnail);
    g.drawImage(QRect(0, 0, side, side), picture);
    return thumbnail;
}

void registerPictureHandlers() {
    for (const PictureCanvas& canvas : kCanvases) {
        const std::string prefix(canvas.name);
        MainHandlers::set(prefix + "_MouseDown", [](MainWindow&, platform::EventArgs&) { return true; });
        MainHandlers::set(prefix + "_MouseUp", [&canvas](MainWindow& window, platform::EventArgs&) {
            choosePicture(window, canvas);
            return false;
        });
        MainHandlers::set(prefix + "_Paint", [&canvas](MainWindow&, platform::EventArgs& args) {
            if (args.painter != nullptr) paintCanvas(canvas, *args.painter);
            return false;
        });
    }
    // Repeats the text of superuser in member 5 of copycat at each change, so the two stay alike.
    MainHandlers::set("superuser_TextChange", [](MainWindow& window, platform::EventArgs&) {
        setControlText(window, u"copycat", 5, controlText(window, u"superuser"));
        return false;
    });
}

}  // namespace ambrel::ui::recordpages
