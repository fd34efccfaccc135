// The web booking server's reading of a request: framing, the path of the request target, the
// booking form, the Referer and the mark of a booking's outcome. Whatever the bytes, a framed
// request lies inside them, it is framed (or refused, with the same status) alike whether the bytes
// come whole or in pieces, at a cost that follows its size, a request taken names its host once
// (HTTP/1.1) and holds no NUL in its head, a file or page that a path leads to lies inside the web
// folder, and no mark but the one kept shows a booking's outcome.
#include "FuzzSupport.h"

#include "sharing/BookingResults.h"
#include "sharing/HttpRequest.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace ambrel;

namespace {

// A web folder with a subfolder and pages, and a file beside it that no path may reach.
const QString& folder() {
    static const QString made = [] {
        fuzzing::startApplication();
        fuzzing::writeAppFile(QStringLiteral("webshare/default.html"), "%include %itemid");
        fuzzing::writeAppFile(QStringLiteral("webshare/menu.html"), "%data1title");
        fuzzing::writeAppFile(QStringLiteral("webshare/sub/default.html"), "sub");
        fuzzing::writeAppFile(QStringLiteral("webshare/sub/a b.html"), "a b");
        fuzzing::writeAppFile(QStringLiteral("secret.html"), "secret");
        QFile::link(fuzzing::appFolder() + QStringLiteral("/secret.html"),
                    fuzzing::appFolder() + QStringLiteral("/webshare/link.html"));
        return QFileInfo(sharing::webFolder()).canonicalFilePath();
    }();
    return made;
}

void checkInside(const std::optional<QFileInfo>& file, const QString& detail) {
    if (!file) return;
    const QString real = file->canonicalFilePath();
    fuzzing::check(real.startsWith(folder() + u'/'), "a path never leads out of the web folder", detail + u' ' + real);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    for (const sharing::HttpLimits limits :
         {sharing::HttpLimits{}, sharing::HttpLimits{.requestLineBytes = 32, .headerBytes = 64, .bodyBytes = 8}}) {
        const sharing::Framed framed = sharing::frameRequest(input, limits);
        fuzzing::check(framed.consumed >= 0 && framed.consumed <= input.size(), "a request lies inside the bytes");
        // In pieces of one to eight bytes, as a connection takes a trickled request.
        sharing::RequestFramer framer(limits);
        const qsizetype piece = 1 + (size > 0 ? data[0] % 8 : 0);
        for (qsizetype at = 0; at < input.size(); at += piece)
            framer.add(QByteArrayView(input).sliced(at, std::min(piece, input.size() - at)));
        fuzzing::check(framer.framed().state == framed.state && framer.framed().consumed == framed.consumed &&
                           framer.framed().request.body == framed.request.body,
                       "a request in pieces is framed as the whole");
        fuzzing::check(framer.framed().status == framed.status, "a request in pieces is refused as the whole");
        // Searched about once, whatever the pieces: the framer's cost follows the request's size.
        fuzzing::check(framer.searched() <= 3 * qint64(input.size()) + 3, "a request is searched about once");
        if (framed.state == sharing::Framing::Refused) {
            fuzzing::check(QList<int>{400, 411, 413, 414, 431, 501}.contains(framed.status),
                           "a refusal has its status");
            continue;
        }
        if (framed.state != sharing::Framing::Complete) continue;
        fuzzing::check(framed.request.body.size() <= limits.bodyBytes, "a body keeps to its cap");
        const sharing::HttpRequest& request = framed.request;
        const auto hosts = std::count_if(request.headers.begin(), request.headers.end(), [](const auto& header) {
            return header.first.compare("Host", Qt::CaseInsensitive) == 0;
        });
        fuzzing::check(hosts == 1 || (hosts == 0 && (request.version[5] != '1' || request.version[7] == '0')),
                       "an HTTP/1.1 request names its host once");
        fuzzing::check(!QByteArrayView(input).first(framed.consumed - request.body.size()).contains('\0'),
                       "a request taken holds no NUL in its head");
        fuzzing::check(std::none_of(request.target.begin(), request.target.end(),
                                    [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; }),
                       "a request taken holds no control byte in its target");
        // A booking's outcome is shown for its own mark and page only.
        static sharing::BookingResults results;
        static const QByteArray kept =
            results.keep(QStringLiteral("Bookout.html"), {.message = QStringLiteral("kept")});
        if (const std::optional<QByteArray> mark = sharing::queryValue(request.target, "booking")) {
            const std::optional<QByteArray> path = sharing::requestPath(request.target);
            const std::optional<sharing::PageValues> shown = results.show(path.value_or(QByteArray()), *mark);
            fuzzing::check(!shown || kept.endsWith("=" + *mark), "only the kept mark shows an outcome");
        }
        if (const std::optional<QByteArray> path = sharing::requestPath(request.target)) {
            const sharing::FileForPath found = sharing::fileForPath(sharing::webFolder(), *path);
            checkInside(found.file, QString::fromUtf8(*path));
        }
        const sharing::BookingForm form = sharing::parseBookingForm(request.body);
        const QString page = form.page.isEmpty() ? sharing::refererPage(request) : form.page;
        checkInside(sharing::pageFile(sharing::webFolder(), page), page);
        const QByteArray filled = sharing::fillPlaceholders(
            input, sharing::webFolder(), {.itemid = form.itemid, .userid = form.userid, .dueback = form.dueback});
        // Values go into a page escaped: no "<" of a value survives.
        if (!input.contains('<') && !input.contains("%include"))
            fuzzing::check(!filled.contains('<') || filled.contains("<BR><BR>"), "values are escaped in pages");
    }
    return 0;
}
