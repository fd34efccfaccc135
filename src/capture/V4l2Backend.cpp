/*
 * Captures from Video4Linux2 cameras by memory-mapped streaming and hands sound over to ALSA. The
 * back end probes each node through a short-lived handle; open() checks a node the same way and
 * then gives its handle to a V4l2Source, which closes it at the end. There start() settles the
 * format, maps and queues the buffers and turns the stream on, read() takes frames out and puts
 * the buffers back, and stop() undoes it in reverse order. Device calls go through V4l2Io, whose
 * failures are handled as negative errno values and passed on as codes.
 */
#include "capture/V4l2Backend.h"

#include "capture/AlsaSound.h"
#include "capture/FrameConverter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace ambrel::capture {

namespace {

// A request only: the driver may grant another number, and mapBuffers() goes by what it granted.
constexpr unsigned kBufferCount = 4;

// The length is bounded by the field, so a name that fills it without a closing zero is read
// correctly.
QString cardName(const v4l2_capability& capability) {
    return QString::fromUtf8(
        reinterpret_cast<const char*>(capability.card),
        static_cast<qsizetype>(strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card)));
}

// What the node itself can do (a camera's metadata node is no capture node).
bool capturesFrames(const v4l2_capability& capability) {
    // Where the driver fills device_caps, `capabilities` describes the whole physical device and
    // would credit a metadata node with its sibling's video capture.
    const std::uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps : capability.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0;
}

QStringList inputNames(V4l2Io& io, int fd) {
    QStringList names;
    // The driver ends the list by refusing an index; the limit of 64 ends it for a driver that
    // never does. A name's place in the list is the input number open() takes.
    for (std::uint32_t index = 0; index < 64; ++index) {
        v4l2_input input{};
        input.index = index;
        if (io.ioctl(fd, VIDIOC_ENUMINPUT, &input) != 0) break;
        names.append(QString::fromUtf8(
            reinterpret_cast<const char*>(input.name),
            static_cast<qsizetype>(strnlen(reinterpret_cast<const char*>(input.name), sizeof input.name))));
    }
    return names;
}

// Asking for no buffers is refused with EBUSY while another file handle owns the device's buffers
// (it streams), and changes nothing otherwise.
bool streamedByOther(V4l2Io& io, int fd) {
    v4l2_requestbuffers request{};
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    request.count = 0;
    // Call this only on a handle that has no buffers of its own, as the request would free them.
    // An error other than EBUSY counts as not streaming.
    return io.ioctl(fd, VIDIOC_REQBUFS, &request) == -EBUSY;
}

// The nodes video0, video1, ... of the folder in number order.
QStringList captureNodes(const QString& folder) {
    // Device nodes are special files, which QDir lists only with the System flag.
    QStringList nodes = QDir(folder).entryList({QStringLiteral("video*")}, QDir::System | QDir::Files);
    static const QRegularExpression kNode(QStringLiteral("^video(\\d+)$"));
    nodes.erase(
        std::remove_if(nodes.begin(), nodes.end(), [](const QString& name) { return !kNode.match(name).hasMatch(); }),
        nodes.end());
    // Sorted by the number after the five letters of "video", because text order would put video10
    // before video2. The filter above makes sure that only digits follow.
    std::sort(nodes.begin(), nodes.end(),
              [](const QString& a, const QString& b) { return a.mid(5).toInt() < b.mid(5).toInt(); });
    return nodes;
}

std::uint32_t controlId(PictureControl which) {
    switch (which) {
        case PictureControl::Brightness:
            return V4L2_CID_BRIGHTNESS;
        case PictureControl::Contrast:
            return V4L2_CID_CONTRAST;
        case PictureControl::Hue:
            return V4L2_CID_HUE;
        case PictureControl::Saturation:
            return V4L2_CID_SATURATION;
        case PictureControl::Sharpness:
            return V4L2_CID_SHARPNESS;
        case PictureControl::WhiteLevel:
            return V4L2_CID_WHITENESS;
    }
    return 0;
}

class V4l2Source final : public FrameSource {
public:
    // The converter gets *io_, not *io, because the parameter has been moved from by then. This
    // needs io_ to stay declared before converter_, since members are initialised in the order of
    // their declaration.
    V4l2Source(std::shared_ptr<V4l2Io> io, int fd) : io_(std::move(io)), fd_(fd), converter_(*io_, fd) {}
    // Stopping must come first: it still needs the handle to end the stream and free the buffers.
    ~V4l2Source() override {
        stop();
        io_->close(fd_);
    }

    Code start(QSize wanted) override {
        // A source that is already streaming keeps its format; another size needs a stop() first.
        if (streaming_) return kOk;
        if (!converter_.valid()) return kBadValue;
        FrameFormat chosen;
        if (const Code code = converter_.chooseFormat(wanted, chosen); code != kOk) return code;
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.pixelformat = chosen.pixelFormat;
        format.fmt.pix.width = static_cast<std::uint32_t>(chosen.width);
        format.fmt.pix.height = static_cast<std::uint32_t>(chosen.height);
        format.fmt.pix.field = V4L2_FIELD_ANY;
        if (const Code code = io_->ioctl(fd_, VIDIOC_S_FMT, &format); code != kOk) return code;
        // The driver may have chosen another size or format: frames are read as it says they come.
        if (const Code code = io_->ioctl(fd_, VIDIOC_G_FMT, &format); code != kOk) return code;
        format_ = {.pixelFormat = format.fmt.pix.pixelformat,
                   .width = static_cast<int>(format.fmt.pix.width),
                   .height = static_cast<int>(format.fmt.pix.height),
                   .bytesPerLine = static_cast<int>(format.fmt.pix.bytesperline),
                   .sizeImage = format.fmt.pix.sizeimage};
        // The format has to be settled before this, as the driver sizes its buffers by it. On
        // failure, the buffers mapped so far are given back.
        if (const Code code = mapBuffers(); code != kOk) {
            unmapBuffers();
            return code;
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (const Code code = io_->ioctl(fd_, VIDIOC_STREAMON, &type); code != kOk) {
            unmapBuffers();
            return code;
        }
        streaming_ = true;
        return kOk;
    }

    void stop() override {
        if (streaming_) {
            int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            std::ignore = io_->ioctl(fd_, VIDIOC_STREAMOFF, &type);
            streaming_ = false;
        }
        // Outside the condition, because read() clears streaming_ when the device fails while the
        // buffers are still mapped.
        unmapBuffers();
    }

    bool streaming() const override { return streaming_; }

    Code read(QImage& frame, qint64* timeUs) override {
        if (!streaming_) return kOk;
        // Only the newest of the frames waiting is converted; the older ones go back at once.
        int newest = -1;
        std::uint32_t newestBytes = 0;
        qint64 taken = 0;
        // Empties the driver's queue until it answers EAGAIN, so the handle must be a non-blocking
        // one; on a blocking handle this loop would wait for the next frame each time round.
        for (;;) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            const Code code = io_->ioctl(fd_, VIDIOC_DQBUF, &buffer);
            if (code == -EAGAIN) break;
            if (code != kOk) {
                // Unplugged (ENODEV) or failed: nothing comes any more.
                streaming_ = false;
                // An I/O error is reported as a missing device; other errors keep their own code.
                return code == -EIO ? kNoDevice : code;
            }
            if (buffer.index >= buffers_.size()) return kBadValue;
            if (newest >= 0) requeue(static_cast<unsigned>(newest));
            newest = static_cast<int>(buffer.index);
            // Held to the mapped length, so the converter is not told of more bytes than the
            // buffer has.
            newestBytes =
                std::min<std::uint32_t>(buffer.bytesused, static_cast<std::uint32_t>(buffers_[buffer.index].length));
            // The driver marks a frame whose data may be damaged; with no bytes it skips the
            // conversion but is still put back in the queue.
            if ((buffer.flags & V4L2_BUF_FLAG_ERROR) != 0) newestBytes = 0;
            // In microseconds: 12 s and 500000 us make 12500000.
            taken = static_cast<qint64>(buffer.timestamp.tv_sec) * 1000000 + buffer.timestamp.tv_usec;
        }
        if (newest < 0) return kOk;
        Code code = kOk;
        if (newestBytes > 0) {
            QImage converted;
            code = converter_.convert(format_, static_cast<const unsigned char*>(buffers_[newest].start), newestBytes,
                                      converted);
            // A frame that does not convert (cut short in transfer) is dropped; the next one comes.
            if (code == kOk) {
                frame = converted;
                if (timeUs != nullptr) *timeUs = taken;
            }
            code = kOk;
        }
        // Only after the conversion, since the driver may write into the buffer as soon as it is
        // queued again.
        requeue(static_cast<unsigned>(newest));
        return code;
    }

    // The size the driver settled on in the last start(), which may differ from the size asked
    // for.
    QSize frameSize() const override { return {format_.width, format_.height}; }

    Code control(PictureControl which, int& value) override {
        v4l2_queryctrl query{};
        // The query comes first because the device's own range is needed to scale the value, and
        // it also sorts out controls the camera lacks.
        if (const Code code = queryControl(which, query); code != kOk) return code;
        v4l2_control current{};
        current.id = query.id;
        if (const Code code = io_->ioctl(fd_, VIDIOC_G_CTRL, &current); code != kOk) return code;
        value = controlFromDevice(current.value, query.minimum, query.maximum);
        return kOk;
    }

    Code setControl(PictureControl which, int value) override {
        v4l2_queryctrl query{};
        if (const Code code = queryControl(which, query); code != kOk) return code;
        v4l2_control wanted{};
        wanted.id = query.id;
        wanted.value = controlToDevice(value, query.minimum, query.maximum, query.step);
        return io_->ioctl(fd_, VIDIOC_S_CTRL, &wanted);
    }

    Code frameRate(double& perSecond) override {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (const Code code = io_->ioctl(fd_, VIDIOC_G_PARM, &parameters); code != kOk) return code;
        const v4l2_fract& period = parameters.parm.capture.timeperframe;
        // Guards the division below, and treats a period the driver left at zero as a rate it does
        // not report.
        if (period.numerator == 0 || period.denominator == 0) return kNotSupported;
        // The driver gives the time per frame, so the rate is its inverse: 1001/30000 s makes
        // about 29.97 a second.
        perSecond = static_cast<double>(period.denominator) / period.numerator;
        return kOk;
    }

    Code setFrameRate(double perSecond) override {
        // The negated range refuses NaN too, and the upper bound keeps the rate times 1000 well
        // within 32 bits.
        if (!(perSecond > 0 && perSecond < 100000)) return kBadValue;
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Read first for the capability flag, and so that the other parameters go back unchanged.
        if (const Code code = io_->ioctl(fd_, VIDIOC_G_PARM, &parameters); code != kOk) return code;
        if ((parameters.parm.capture.capability & V4L2_CAP_TIMEPERFRAME) == 0) return kNotSupported;
        // The period in thousandths of a frame rate: 29.97 a second becomes 1000/29970 s. The
        // driver may settle on another period nearby, which frameRate() then reads back.
        parameters.parm.capture.timeperframe = {1000, static_cast<std::uint32_t>(std::lround(perSecond * 1000))};
        return io_->ioctl(fd_, VIDIOC_S_PARM, &parameters);
    }

private:
    Code queryControl(PictureControl which, v4l2_queryctrl& query) {
        query.id = controlId(which);
        // The driver answers EINVAL for a control it does not have (the V4L2 API's VIDIOC_QUERYCTRL).
        if (const Code code = io_->ioctl(fd_, VIDIOC_QUERYCTRL, &query); code != kOk)
            return code == -EINVAL ? kNotSupported : code;
        // Switches and menus are refused as well, because the scaling to and from the device needs
        // an integer range.
        if ((query.flags & V4L2_CTRL_FLAG_DISABLED) != 0 || query.type != V4L2_CTRL_TYPE_INTEGER) return kNotSupported;
        return kOk;
    }

    // The length is kept because unmapping needs it and read() bounds its data by it.
    struct Mapped {
        void* start = nullptr;
        std::size_t length = 0;
    };

    Code mapBuffers() {
        v4l2_requestbuffers request{};
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        request.count = kBufferCount;
        if (const Code code = io_->ioctl(fd_, VIDIOC_REQBUFS, &request); code != kOk) return code;
        if (request.count == 0) return kBadValue;
        // The buffers are added in index order, so a place in buffers_ is the driver's buffer
        // index; read() depends on that.
        for (unsigned index = 0; index < request.count; ++index) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = index;
            if (const Code code = io_->ioctl(fd_, VIDIOC_QUERYBUF, &buffer); code != kOk) return code;
            void* start = io_->map(fd_, buffer.length, static_cast<off_t>(buffer.m.offset));
            if (start == nullptr) return kBadValue;
            // Recorded before it is queued, so that unmapBuffers() also releases this one if
            // queueing fails.
            buffers_.push_back({start, buffer.length});
            // Every buffer is queued before the stream starts, so the driver has somewhere to put
            // the first frames.
            if (const Code code = io_->ioctl(fd_, VIDIOC_QBUF, &buffer); code != kOk) return code;
        }
        return kOk;
    }

    void unmapBuffers() {
        // Makes a second stop(), or one without a start, do nothing.
        if (buffers_.empty()) return;
        for (const Mapped& mapped : buffers_) io_->unmap(mapped.start, mapped.length);
        buffers_.clear();
        // A request with count 0 frees the driver's buffers, so that other handles no longer get
        // EBUSY. It follows the unmapping because a driver may refuse to free buffers that are
        // still mapped.
        v4l2_requestbuffers request{};
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        std::ignore = io_->ioctl(fd_, VIDIOC_REQBUFS, &request);
    }

    void requeue(unsigned index) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        std::ignore = io_->ioctl(fd_, VIDIOC_QBUF, &buffer);
    }

    std::shared_ptr<V4l2Io> io_;
    int fd_;
    FrameConverter converter_;
    FrameFormat format_;
    std::vector<Mapped> buffers_;
    bool streaming_ = false;
};

}  // namespace

// Maps 0 to the minimum and kPictureControlMax to the maximum, holding values outside at the ends.
// Half of the range on a device with 0 to 255 in steps of 10 is 127.5, or 12.75 steps, which
// rounds to 13 and gives 130. The sums are done in double because the span of two ints may not fit
// an int.
int controlToDevice(int value, int minimum, int maximum, int step) {
    if (maximum <= minimum) return minimum;
    const double span = static_cast<double>(maximum) - minimum;
    const double wanted = minimum + std::clamp(value, 0, kPictureControlMax) * span / kPictureControlMax;
    // The device takes only values a whole number of steps above its minimum.
    const double steps = std::round((wanted - minimum) / std::max(step, 1));
    return static_cast<int>(std::min<double>(maximum, minimum + steps * std::max(step, 1)));
}

// The inverse of controlToDevice() up to its rounding to steps, so a value read back may differ a
// little from the one set. On a range of -64 to 64, -32 gives a quarter of kPictureControlMax.
int controlFromDevice(int value, int minimum, int maximum) {
    // An empty range has no fraction to compute and would divide by zero.
    if (maximum <= minimum) return 0;
    const double fraction =
        (static_cast<double>(std::clamp(value, minimum, maximum)) - minimum) / (static_cast<double>(maximum) - minimum);
    return static_cast<int>(std::lround(fraction * kPictureControlMax));
}

// Without an `io` the real system calls are used. The object is shared with each opened source, so
// a source can outlive the back end.
V4l2Backend::V4l2Backend(QString folder, std::shared_ptr<V4l2Io> io)
    : folder_(std::move(folder)), io_(io ? std::move(io) : std::make_shared<SystemV4l2Io>()) {}

DeviceList V4l2Backend::devices(MediaKind kind) {
    if (kind == MediaKind::Sound) return alsaCaptureDevices();
    DeviceList list;
    for (const QString& node : captureNodes(folder_)) {
        const QString path = QDir(folder_).filePath(node);
        const int fd = io_->open(path);
        if (fd == -EBUSY) {
            // Some drivers refuse a second opening outright: listed, unavailable.
            list.push_back({.name = node, .id = path, .available = false});
            continue;
        }
        // Nodes that cannot be opened for another reason are left out without an error, so one bad
        // node does not hide the rest.
        if (fd < 0) continue;
        v4l2_capability capability{};
        if (io_->ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 && capturesFrames(capability)) {
            // The test for streaming runs on this new handle, so a camera that this program itself
            // is streaming from is listed as unavailable too.
            list.push_back({.name = cardName(capability),
                            .id = path,
                            .inputs = inputNames(*io_, fd),
                            .available = !streamedByOther(*io_, fd)});
        }
        io_->close(fd);
    }
    return list;
}

CaptureBackend::Opened V4l2Backend::open(const QString& id, int input) {
    const int fd = io_->open(id);
    // A node that is gone means no device; other failures keep their code, so a refused permission
    // can be told apart.
    if (fd < 0) return {.code = fd == -ENOENT ? kNoDevice : fd};
    v4l2_capability capability{};
    // Until a V4l2Source takes over the handle at the end, each early return has to close it.
    if (const Code code = io_->ioctl(fd, VIDIOC_QUERYCAP, &capability); code != kOk || !capturesFrames(capability)) {
        io_->close(fd);
        return {.code = code != kOk ? code : kNoDevice};
    }
    // Asked before the input is chosen, so that another program's stream is not disturbed by a
    // switch.
    if (streamedByOther(*io_, fd)) {
        io_->close(fd);
        return {.code = kBusy};
    }
    int chosen = input;
    // A device without inputs to choose from takes no input choice.
    if (const Code code = io_->ioctl(fd, VIDIOC_S_INPUT, &chosen); code != kOk && code != -ENOTTY && input != 0) {
        io_->close(fd);
        return {.code = code};
    }
    return {.source = std::make_unique<V4l2Source>(io_, fd)};
}

std::unique_ptr<SoundInput> V4l2Backend::openSound(const QString& id) {
    // The list is read afresh, so an id is accepted only while ALSA still reports that device;
    // otherwise the caller gets null.
    const DeviceList inputs = alsaCaptureDevices();
    const bool listed = std::any_of(inputs.begin(), inputs.end(), [&](const DeviceEntry& d) { return d.id == id; });
    return listed ? openAlsaInput(id) : nullptr;
}

}  // namespace ambrel::capture
