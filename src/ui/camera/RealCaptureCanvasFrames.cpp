// The capture canvas's data procedure road: blocks from the grabber recorded into a movie,
// decompressed into a picture, painted over by the canvas's user and shown with the display
// transformations; and record mode.
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/CoreObjects.h"
#include "capture/Grabber.h"
#include "capture/MovieWriter.h"
#include "capture/VideoCodec.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QPainter>

#include <cstring>

namespace ambrel::ui {

using capture::Code;
using capture::kOk;

namespace {

// The first block of a canvas lasts this many of its channel's time units.
constexpr int kFirstDuration = 100;

}  // namespace

Code RealCaptureCanvas::DataProc(int channel, std::span<const std::uint8_t> data, qint64 time, int refCon) {
    if (data.data() == nullptr || data.empty()) return kOk;
    RealCaptureCanvas* canvas = SeqGrabbers(refCon);
    if (canvas == nullptr) return kOk;
    int flags = 0;
    if (capture::components::withGrabber(canvas->theSGComp,
                                         [&](capture::Grabber& g) { return g.channelInfo(channel, flags); }) != kOk)
        return kOk;
    canvas->blockArrived(channel, flags, data, time);
    return kOk;
}

void RealCaptureCanvas::blockArrived(int channel, int flags, std::span<const std::uint8_t> data, qint64 time) {
    const int duration = lasttimevalue == -1 ? kFirstDuration : static_cast<int>(time - lasttimevalue);
    if (isRecording) std::ignore = AppendDataProcDataToMovie(channel, data, duration);
    if ((flags & capture::kChannelHasBounds) == 0) return;
    lasttimevalue = static_cast<int>(time);
    if (!decompSeq) {
        capture::SampleDescription description;
        if (capture::components::withGrabber(
                theSGComp, [&](capture::Grabber& g) { return g.sampleDescription(channel, description); }) != kOk)
            return;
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
    const Code code =
        capture::components::withGrabber(theSGComp, [&](capture::Grabber& g) { return g.mode(previewing, recording); });
    if (code != kOk) raiseError(code);
    return recording;
}

void RealCaptureCanvas::Resize() { DestroyImageSeqs(); }

Code RealCaptureCanvas::SGStartRecord(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.startRecord(); });
}

void RealCaptureCanvas::SGPrepare() {
    std::ignore =
        capture::components::withGrabber(theSGComp, [](capture::Grabber& g) { return g.prepare(true, true); });
}

void RealCaptureCanvas::DestroyImageSeqs() {
    // The picture and its buffers stay: the next frame replaces them with the sequences.
    displaySeq.reset();
    decompSeq.reset();
}

// --- Movie recording -----------------------------------------------------------------------------

void RealCaptureCanvas::createmoviestorage(const QString& file) {
    // A path that a shell quoted comes without its backslashes.
    const capture::CFString path(QString(file).remove(QLatin1Char('\\')));
    outputMovie = std::make_unique<capture::MovieWriter>();
    myvideotrack = mysoundtrack = 0;
    if (const Code code = outputMovie->create(path.text()); code != kOk) raiseError(code);
}

int RealCaptureCanvas::movieSoundChannel() const {
    if (sgSoundChannel > 0) return sgSoundChannel;
    int channel = 0;
    capture::MediaKind kind = capture::MediaKind::Video;
    for (int index = 1;; ++index) {
        if (capture::components::withGrabber(
                theSGComp, [&](capture::Grabber& g) { return g.channelAt(index, channel, kind); }) != kOk)
            return 0;
        if (kind == capture::MediaKind::Sound) return channel;
    }
}

void RealCaptureCanvas::addtracksToMovie() {
    if (!outputMovie || !outputMovie->open()) return;
    // Each step runs only after the one before it worked; a failure is reported with its code.
    capture::SampleDescription video;
    Code code = capture::components::withGrabber(
        theSGComp, [&](capture::Grabber& g) { return g.sampleDescription(sgVideoChannel, video); });
    if (code == kOk) {
        myvideotrack = outputMovie->addTrack(video, VideoTimeScale());
        code = myvideotrack > 0 ? kOk : myvideotrack;
    }
    if (code != kOk) {
        myvideotrack = 0;
        raiseError(code);
        return;
    }
    const int sound = movieSoundChannel();
    if (sound < 1) return;
    capture::SampleDescription described;
    std::int32_t scale = 0;
    code = capture::components::withGrabber(theSGComp, [&](capture::Grabber& g) {
        const Code got = g.sampleDescription(sound, described);
        return got != kOk ? got : g.channelTimeScale(sound, scale);
    });
    if (code == kOk) {
        mysoundtrack = outputMovie->addTrack(described, scale);
        code = mysoundtrack > 0 ? kOk : mysoundtrack;
    }
    if (code != kOk) {
        mysoundtrack = 0;
        raiseError(code);
    }
}

Code RealCaptureCanvas::AppendDataProcDataToMovie(int channel, std::span<const std::uint8_t> data, int duration) {
    if (data.data() == nullptr || !outputMovie) return kOk;
    int flags = 0;
    if (const Code code = capture::components::withGrabber(
            theSGComp, [&](capture::Grabber& g) { return g.channelInfo(channel, flags); });
        code != kOk) {
        raiseError(code);
        return kOk;
    }
    if (!isRecording) return kOk;
    capture::SampleDescription description;
    const Code described = capture::components::withGrabber(
        theSGComp, [&](capture::Grabber& g) { return g.sampleDescription(channel, description); });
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
        if (myvideotrack < 1) return kOk;
        const Code added = outputMovie->addSample(myvideotrack, bytes, std::max(duration, 1), 1,
                                                  capture::keyFrame(description.type, bytes));
        if (added != kOk) raiseError(added);
        return kOk;
    }
    if ((flags & capture::kChannelHasVolume) == 0 || described != kOk || mysoundtrack < 1) return kOk;
    const int bytesPerSample = description.sampleSize / 8;
    const int rate = capture::fixed2int(description.rate);
    if (bytesPerSample < 1 || description.channels < 1) return kOk;
    const int length = static_cast<int>(bytes.size());
    if (gotaudio) {
        std::ignore = outputMovie->addSample(mysoundtrack, bytes, 1, length / bytesPerSample / description.channels);
    } else {
        // The first chunk keeps only as much as the video recorded so far lasts.
        const capture::SoundTrim trim = capture::trimFirstSoundChunk(
            preaudiotimeval, VideoTimeScale(), rate, description.sampleSize, description.channels, length);
        if (trim.samples > 0)
            std::ignore = outputMovie->addSample(mysoundtrack, bytes.subspan(static_cast<std::size_t>(trim.start)), 1,
                                                 trim.samples);
    }
    gotaudio = true;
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
