/*
 * Answers V4L2 calls from a list of FakeNode records, giving 0 or a negative errno value. open
 * ties a new descriptor to a node, and ioctl then works on two kinds of state: buffers, queue,
 * streaming flag and frame count belong to the descriptor, while control values and the frame
 * period belong to the node and are shared by its descriptors. To get frames a reader requests
 * buffers, maps them, queues their indexes, starts the stream and dequeues, which copies a
 * recorded frame into the memory that map gave out.
 */
#include "FakeV4l2Device.h"

#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>

namespace ambrel::capture::test {

namespace {

// 921600 bytes, the size of each buffer and also the spacing of the offsets that QUERYBUF hands
// out and map divides by, so the two must use the same value. A recorded frame has to fit in it,
// as DQBUF copies the frame whole.
constexpr std::uint32_t kBufferBytes = 640 * 480 * 3;

// Cuts the UTF-8 bytes to size - 1, so that the cleared target keeps at least one zero at its end:
// a 32-byte field takes 31 bytes of name.
void copyName(unsigned char* target, std::size_t size, const QString& name) {
    const QByteArray bytes = name.toUtf8().left(static_cast<qsizetype>(size) - 1);
    std::memset(target, 0, size);
    std::memcpy(target, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// The first node with the path decides. Descriptors count up from 100 and are not used again, so a
// closed one gets -EBADF instead of reaching a later opening.
int FakeV4l2Io::open(const QString& path) {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].path != path) continue;
        if (nodes_[i].refusesOpening) return -EBUSY;
        const int fd = nextFd_++;
        open_[fd] = Open{static_cast<int>(i)};
        return fd;
    }
    return -ENOENT;
}

// The buffers go with the entry, so pointers from map end here too. An unknown descriptor is
// ignored.
void FakeV4l2Io::close(int fd) { open_.erase(fd); }

bool FakeV4l2Io::streaming() const {
    for (const auto& [fd, file] : open_) {
        if (file.streaming) return true;
    }
    return false;
}

int FakeV4l2Io::ioctl(int fd, unsigned long request, void* argument) {
    const auto found = open_.find(fd);
    if (found == open_.end()) return -EBADF;
    Open& file = found->second;
    FakeNode& node = nodes_[static_cast<std::size_t>(file.node)];
    const auto fillFormat = [&](v4l2_pix_format& pix) {
        pix.pixelformat = node.pixelFormat;
        pix.width = static_cast<std::uint32_t>(node.width);
        pix.height = static_cast<std::uint32_t>(node.height);
        pix.field = V4L2_FIELD_NONE;
        // YUYV takes two bytes a pixel: 640 x 480 gives 1280 bytes a line and 614400 a picture.
        // Other formats report no line length and the full buffer size.
        pix.bytesperline = node.pixelFormat == V4L2_PIX_FMT_YUYV ? pix.width * 2 : 0;
        pix.sizeimage = node.pixelFormat == V4L2_PIX_FMT_YUYV ? pix.width * pix.height * 2 : kBufferBytes;
    };
    switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* capability = static_cast<v4l2_capability*>(argument);
            *capability = {};
            copyName(capability->card, sizeof capability->card, node.card);
            copyName(capability->driver, sizeof capability->driver, QStringLiteral("fake"));
            capability->device_caps =
                node.capture ? V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING : V4L2_CAP_META_CAPTURE;
            // V4L2_CAP_DEVICE_CAPS tells the caller that device_caps is filled in.
            capability->capabilities = capability->device_caps | V4L2_CAP_DEVICE_CAPS;
            return 0;
        }
        case VIDIOC_ENUMINPUT: {
            auto* input = static_cast<v4l2_input*>(argument);
            // Callers count the index up until -EINVAL ends the list; with one input, index 0
            // answers and 1 ends it.
            if (input->index >= static_cast<std::uint32_t>(node.inputs.size())) return -EINVAL;
            copyName(input->name, sizeof input->name, node.inputs.at(static_cast<qsizetype>(input->index)));
            input->type = V4L2_INPUT_TYPE_CAMERA;
            return 0;
        }
        case VIDIOC_S_INPUT:
            // The choice is not stored, as a node delivers the same frames for its inputs.
            return *static_cast<int*>(argument) < node.inputs.size() ? 0 : -EINVAL;
        case VIDIOC_ENUM_FMT: {
            auto* description = static_cast<v4l2_fmtdesc*>(argument);
            if (description->index != 0 || description->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
            description->pixelformat = node.pixelFormat;
            description->flags = node.pixelFormat == V4L2_PIX_FMT_MJPEG ? V4L2_FMT_FLAG_COMPRESSED : 0;
            return 0;
        }
        case VIDIOC_TRY_FMT:
        case VIDIOC_S_FMT:
        case VIDIOC_G_FMT: {
            auto* format = static_cast<v4l2_format*>(argument);
            if (format->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
            // Whatever was asked, the node delivers its own size and format.
            fillFormat(format->fmt.pix);
            return 0;
        }
        case VIDIOC_REQBUFS: {
            auto* buffers = static_cast<v4l2_requestbuffers*>(argument);
            if (node.streamedByOther) return -EBUSY;
            // A request for 6 buffers gets 4, and the count written back says so. The new buffers
            // replace the old, so earlier mappings and queued indexes no longer hold, hence the
            // cleared queue.
            file.buffers.assign(std::min<std::uint32_t>(buffers->count, 4), QByteArray(kBufferBytes, '\0'));
            file.queued.clear();
            buffers->count = static_cast<std::uint32_t>(file.buffers.size());
            return 0;
        }
        case VIDIOC_QUERYBUF: {
            auto* buffer = static_cast<v4l2_buffer*>(argument);
            if (buffer->index >= file.buffers.size()) return -EINVAL;
            buffer->length = kBufferBytes;
            // Buffer 2 gets offset 1843200, which map turns back into index 2.
            buffer->m.offset = buffer->index * kBufferBytes;
            return 0;
        }
        case VIDIOC_QBUF:
            file.queued.push_back(static_cast<v4l2_buffer*>(argument)->index);
            return 0;
        case VIDIOC_DQBUF: {
            // Tested before the ready flag flips, so with a limit of 2 the call right after the
            // second frame already fails, and so do later ones. A negative limit means the node
            // stays.
            if (node.framesBeforeUnplug >= 0 && file.delivered >= node.framesBeforeUnplug) return -ENODEV;
            // One frame is ready each time the reader comes back after finding none.
            file.ready = !file.ready;
            // The flag starts false: the first call turns it true and finds nothing, the second
            // turns it back and delivers, the third finds nothing again. A loop that reads until
            // -EAGAIN therefore ends after one frame at most.
            if (file.ready || !file.streaming || file.queued.empty() || node.frames.empty()) return -EAGAIN;
            auto* buffer = static_cast<v4l2_buffer*>(argument);
            buffer->index = file.queued.front();
            file.queued.pop_front();
            // With three frames, the sixth delivery (delivered is 5) still reads index 2, the
            // last.
            const QByteArray& frame =
                node.frames[std::min(static_cast<std::size_t>(file.delivered), node.frames.size() - 1)];
            std::memcpy(file.buffers[buffer->index].data(), frame.constData(), static_cast<std::size_t>(frame.size()));
            buffer->bytesused = static_cast<std::uint32_t>(frame.size());
            ++file.delivered;
            return 0;
        }
        case VIDIOC_QUERYCTRL: {
            auto* query = static_cast<v4l2_queryctrl*>(argument);
            const auto control = node.controls.find(query->id);
            if (control == node.controls.end()) return -EINVAL;
            query->type = V4L2_CTRL_TYPE_INTEGER;
            query->minimum = control->second.minimum;
            query->maximum = control->second.maximum;
            query->step = control->second.step;
            return 0;
        }
        case VIDIOC_G_CTRL:
        case VIDIOC_S_CTRL: {
            auto* value = static_cast<v4l2_control*>(argument);
            const auto control = node.controls.find(value->id);
            if (control == node.controls.end()) return -EINVAL;
            if (request == VIDIOC_G_CTRL) {
                value->value = control->second.value;
            } else {
                // A value out of range is refused and the old one kept, not clamped. An accepted
                // one stays in the node, so it outlives the descriptor.
                if (value->value < control->second.minimum || value->value > control->second.maximum) return -ERANGE;
                control->second.value = value->value;
            }
            return 0;
        }
        case VIDIOC_G_PARM:
        case VIDIOC_S_PARM: {
            auto* parameters = static_cast<v4l2_streamparm*>(argument);
            if (parameters->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return -EINVAL;
            v4l2_fract& period = parameters->parm.capture.timeperframe;
            if (request == VIDIOC_S_PARM) {
                // A zero denominator marks a node that cannot change its period: setting fails,
                // while reading succeeds without V4L2_CAP_TIMEPERFRAME.
                if (node.periodDenominator == 0) return -ENOTTY;
                node.periodNumerator = period.numerator;
                node.periodDenominator = period.denominator;
            }
            parameters->parm.capture.capability = node.periodDenominator != 0 ? V4L2_CAP_TIMEPERFRAME : 0;
            period = {node.periodNumerator, node.periodDenominator};
            return 0;
        }
        case VIDIOC_STREAMON:
            file.streaming = true;
            return 0;
        case VIDIOC_STREAMOFF:
            // Queue and frame count stay, so a later STREAMON goes on with the next frame.
            file.streaming = false;
            return 0;
        default:
            return -ENOTTY;
    }
}

// The length is ignored. The pointer leads into the descriptor's own buffer, where DQBUF writes,
// and stays good until buffers are requested again or the descriptor is closed.
void* FakeV4l2Io::map(int fd, std::size_t /*length*/, off_t offset) {
    const auto found = open_.find(fd);
    if (found == open_.end()) return nullptr;
    const std::size_t index = static_cast<std::size_t>(offset) / kBufferBytes;
    return index < found->second.buffers.size() ? found->second.buffers[index].data() : nullptr;
}

}  // namespace ambrel::capture::test
