// The capture canvas's data procedure road: blocks from the grabber recorded into a movie,
// decompressed into a picture, painted over by the canvas's user and shown with the display
// transformations; and record mode.
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/CoreObjects.h"
#include "capture/Grabber.h"
#include "capture/MovieRecording.h"
#include "capture/VideoCodec.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QPainter>

#include <cstring>

namespace ambrel::ui {

using capture::Code;
using capture::kOk;

Code RealCaptureCanvas::DataProc(int channel, std::span<const std::uint8_t> data, qint64 time, int refCon) {
    if (data.data() == nullptr || data.empty()) return kOk;
    RealCaptureCanvas* canvas = SeqGrabbers(refCon);
    if (canvas == nullptr) return kOk;
    int flags = 0;
    if (canvas->onGrabber([&](capture::Grabber& g) { return g.channelInfo(channel, flags); }) != kOk) return kOk;
    canvas->blockArrived(channel, flags, data, time);
    return kOk;
}

void RealCaptureCanvas::blockArrived(int channel, int flags, std::span<const std::uint8_t> data, qint64 time) {
    // The first block of a canvas lasts one frame, every later one from the video block before it.
    const int duration = static_cast<int>(capture::blockDuration(lasttimevalue, time));
    if (isRecording) std::ignore = AppendDataProcDataToMovie(channel, data, duration);
    if ((flags & capture::kChannelHasBounds) == 0) return;
    lasttimevalue = static_cast<int>(time);
    if (!decompSeq) {
        capture::SampleDescription description;
        if (onGrabber([&](capture::Grabber& g) { return g.sampleDescription(channel, description); }) != kOk) return;
        // The decoder first: it refuses a frame size beyond the largest before the picture of that
        // size is made.
        Code code = kOk;
        decompSeq = capture::VideoDecoder::open(description, code);
        if (!decompSeq) return;
        decompGworld.reset();
        decompPicture_ = QImage(description.width, description.height, QImage::Format_ARGB32);
        decompPicture_.fill(Qt::black);
        decompGworld = std::make_unique<GWorldWrapper>(decompPicture_);
    }
    if (matrixChanged) {
        displaySeq.reset();
        matrixChanged = false;
    }
    if (!displaySeq) {
        displayGworld = std::make_unique<GWorldWrapper>(top(), left(), width(), height(), windowPort());
        displaySeq = displayMatrix(decompPicture_.rect());
    }
    QImage decoded;
    if (decompSeq->decode(data, decoded) == kOk) {
        // Row by row, each row as long as the shorter of the two: a frame of another size or row
        // length than the picture is never read or written past its end.
        const int rows = std::min(decoded.height(), decompPicture_.height());
        const auto rowBytes = static_cast<std::size_t>(std::min(decoded.bytesPerLine(), decompPicture_.bytesPerLine()));
        for (int y = 0; y < rows; ++y) std::memcpy(decompPicture_.scanLine(y), decoded.constScanLine(y), rowBytes);
    }
    {
        QPainter g(&decompPicture_);
        triggerPaintEvent(g);
    }
    QImage& port = displayGworld->handle->pixels;
    const QRect canvasRect(left(), top(), width(), height());
    {
        QPainter g(&port);
        g.setClipRect(canvasRect.translated(-displayGworld->handle->origin));
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.setTransform(*displaySeq);
        g.drawImage(QPoint(0, 0), decompPicture_);
    }
    if (displayGworld->handle->changed) displayGworld->handle->changed(canvasRect);
}

void RealCaptureCanvas::triggerPaintEvent(QPainter& g) {
    if (PaintActive) PaintActive(g);
}

QTransform RealCaptureCanvas::displayMatrix(const QRect& frame) const {
    const BoundsRect r = GetRect();
    const double l = r.left, t = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // The whole frame onto the canvas's rectangle; then the rotation about its top-left corner, the
    // left-right mirror about its left edge and the top-bottom mirror about its top edge, each moved
    // back by the canvas's size.
    QTransform m(frame.width() > 0 ? w / frame.width() : 1, 0, 0, frame.height() > 0 ? h / frame.height() : 1, l, t);
    if (gRotate) {
        m *= QTransform().translate(l, t).rotate(gRotateAngle).translate(-l, -t);
        m *= QTransform::fromTranslate(w, h);
    }
    if (gFlipH) {
        m *= QTransform().translate(l, 0).scale(-1, 1).translate(-l, 0);
        m *= QTransform::fromTranslate(w, 0);
    }
    if (gFlipV) {
        m *= QTransform().translate(0, t).scale(1, -1).translate(0, -t);
        m *= QTransform::fromTranslate(0, h);
    }
    return m;
}

void RealCaptureCanvas::transformationChanged() { matrixChanged = true; }

void RealCaptureCanvas::VideoFlipHorizontal(bool flip) {
    gFlipH = flip;
    transformationChanged();
}

void RealCaptureCanvas::VideoFlipVertical(bool flip) {
    gFlipV = flip;
    transformationChanged();
}

void RealCaptureCanvas::VideoRotate(bool rotate, int degrees) {
    gRotate = rotate;
    gRotateAngle = degrees;
    transformationChanged();
}

// --- Record mode ----------------------------------------------------------------------------------

bool RealCaptureCanvas::RecordState() {
    bool previewing = false, recording = false;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.mode(previewing, recording); });
    if (code != kOk) raiseError(code);
    return recording;
}

void RealCaptureCanvas::Resize() { DestroyImageSeqs(); }

Code RealCaptureCanvas::SGStartRecord(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.startRecord(); });
}

void RealCaptureCanvas::SGPrepare() {
    std::ignore = onGrabber([](capture::Grabber& g) { return g.prepare(true, true); });
}

void RealCaptureCanvas::DestroyImageSeqs() {
    // The picture and its buffers stay: the next frame replaces them with the sequences.
    displaySeq.reset();
    decompSeq.reset();
}

// --- Movie recording -----------------------------------------------------------------------------

Code RealCaptureCanvas::createmoviestorage(const QString& file) {
    // A path that a shell quoted comes without its backslashes.
    const capture::CFString path(QString(file).remove(QLatin1Char('\\')));
    outputMovie = std::make_unique<capture::MovieRecording>();
    myvideotrack = mysoundtrack = 0;
    const Code code = outputMovie->create(path.text());
    if (code != kOk) raiseError(code);
    return code;
}

int RealCaptureCanvas::movieSoundChannel() const {
    if (sgSoundChannel > 0) return sgSoundChannel;
    int channel = 0;
    capture::MediaKind kind = capture::MediaKind::Video;
    for (int index = 1;; ++index) {
        if (onGrabber([&](capture::Grabber& g) { return g.channelAt(index, channel, kind); }) != kOk) return 0;
        if (kind == capture::MediaKind::Sound) return channel;
    }
}

Code RealCaptureCanvas::addtracksToMovie() {
    if (!outputMovie) return capture::kWrongState;
    // Each step runs only after the one before it worked; a failure is reported with its code.
    capture::SampleDescription video;
    Code code = onGrabber([&](capture::Grabber& g) { return g.sampleDescription(sgVideoChannel, video); });
    if (code == kOk) code = outputMovie->addTrack(sgVideoChannel, video, VideoTimeScale());
    if (code != kOk) {
        raiseError(code);
        return code;
    }
    myvideotrack = sgVideoChannel;
    const int sound = movieSoundChannel();
    if (sound < 1) return kOk;
    capture::SampleDescription described;
    std::int32_t scale = 0;
    code = onGrabber([&](capture::Grabber& g) {
        const Code got = g.sampleDescription(sound, described);
        return got != kOk ? got : g.channelTimeScale(sound, scale);
    });
    if (code == kOk) code = outputMovie->addTrack(sound, described, scale);
    // A picture sequence has no place for sound: the movie goes on without it.
    if (code == capture::kNotSupported && outputMovie->imageSequence()) return kOk;
    if (code != kOk) {
        raiseError(code);
        return code;
    }
    mysoundtrack = sound;
    return kOk;
}

Code RealCaptureCanvas::AppendDataProcDataToMovie(int channel, std::span<const std::uint8_t> data, int duration) {
    if (data.data() == nullptr || !outputMovie) return kOk;
    int flags = 0;
    if (const Code code = onGrabber([&](capture::Grabber& g) { return g.channelInfo(channel, flags); }); code != kOk) {
        raiseError(code);
        return kOk;
    }
    if (!isRecording) return kOk;
    capture::SampleDescription description;
    const Code described = onGrabber([&](capture::Grabber& g) { return g.sampleDescription(channel, description); });
    // The block is copied as it is: never more than its own length.
    const capture::HandleCopy copy = capture::memoryblocktohandle(data, static_cast<int>(data.size()));
    if (copy.code != kOk) {
        raiseError(copy.code);
        return kOk;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(copy.bytes.constData()),
                                              static_cast<std::size_t>(copy.bytes.size()));
    if ((flags & capture::kChannelHasBounds) != 0) {
        preaudiotimeval += duration;
        if (described != kOk) raiseError(described);
        if (channel != myvideotrack) return kOk;
        const Code added = outputMovie->addVideo(channel, bytes, duration, capture::keyFrame(description.type, bytes));
        if (added != kOk) raiseError(added);
        return kOk;
    }
    if ((flags & capture::kChannelHasVolume) == 0 || channel != mysoundtrack) return kOk;
    // The canvas's first chunk keeps only as much as the video recorded before it lasts.
    const Code added = outputMovie->addSound(
        channel, bytes,
        gotaudio ? std::nullopt
                 : std::optional<capture::VideoLead>({.time = preaudiotimeval, .timeScale = VideoTimeScale()}));
    gotaudio = true;
    if (added != kOk) raiseError(added);
    return kOk;
}

Code RealCaptureCanvas::FinishMovieEdits() {
    if (!outputMovie) return capture::kWrongState;
    const Code code = outputMovie->finish();
    outputMovie.reset();
    if (code != kOk) raiseError(code);
    return code;
}

}  // namespace ambrel::ui
