#include "capture/Grabber.h"

#include "capture/GrabberSettings.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QThread>

#include <algorithm>

namespace ambrel::capture {

// A channel is what its saved settings keep, and what it has open now.
struct Grabber::Channel : SavedChannel {
    int id = 0;
    QString inputName;
    std::unique_ptr<FrameSource> source;
    // Why the device stopped delivering (unplugged); kOk while it works.
    Code lost = kOk;
    QImage newest;
};

namespace {

// A grab that comes before the device's first frame waits this long for it.
constexpr int kFirstFrameWaitMs = 1000;

}  // namespace

Grabber::Grabber(std::shared_ptr<CaptureBackend> backend) : backend_(std::move(backend)) {}

Grabber::~Grabber() = default;

Code Grabber::initialize() {
    initialized_ = true;
    return kOk;
}

Code Grabber::setWorld(std::shared_ptr<DrawingWorld> world) {
    if (!initialized_) return kWrongState;
    if (!world || world->pixels.isNull()) return kBadValue;
    world_ = std::move(world);
    return kOk;
}

Code Grabber::setDataRef(int flags) {
    if (!initialized_) return kWrongState;
    // Only recordings without a movie are made here; movie files are written elsewhere.
    if ((flags & kDataRefDontMakeMovie) == 0) return kNotSupported;
    dataRefFlags_ = flags;
    return kOk;
}

Code Grabber::setDataProc(DataProc procedure, int refCon) {
    if (!initialized_) return kWrongState;
    dataProc_ = std::move(procedure);
    refCon_ = refCon;
    return kOk;
}

Code Grabber::setDataOutput(const QString& file, int /*flags*/) {
    if (!initialized_) return kWrongState;
    if (file.isEmpty()) return kBadValue;
    output_ = file;
    dataRefFlags_ = 0;
    return kOk;
}

Code Grabber::prepare(bool /*preview*/, bool record) {
    if (!initialized_) return kWrongState;
    if (record && (dataRefFlags_ & kDataRefDontMakeMovie) == 0) return output_.isEmpty() ? kWrongState : kNotSupported;
    return kOk;
}

Grabber::Channel* Grabber::find(int channel) const {
    for (const auto& made : channels_) {
        if (made->id == channel) return made.get();
    }
    return nullptr;
}

Grabber::Channel* Grabber::videoChannel() const {
    for (const auto& made : channels_) {
        if (made->kind == MediaKind::Video) return made.get();
    }
    return nullptr;
}

Code Grabber::openDevice(Channel& channel, const DeviceEntry& device, int input) {
    if (channel.kind == MediaKind::Video) {
        CaptureBackend::Opened opened = backend_->open(device.id, input);
        if (opened.code != kOk) return opened.code;
        channel.source = std::move(opened.source);
    }
    channel.deviceId = device.id;
    channel.deviceName = device.name;
    channel.input = input;
    channel.inputName = input < device.inputs.size() ? device.inputs.at(input) : QString();
    channel.lost = kOk;
    channel.newest = QImage();
    return kOk;
}

Code Grabber::newChannel(MediaKind kind, int& channel) {
    if (!initialized_) return kWrongState;
    const DeviceList devices = backend_->devices(kind);
    const auto usable = std::find_if(devices.begin(), devices.end(), [](const DeviceEntry& d) { return d.available; });
    if (usable == devices.end()) return devices.empty() ? kNoDevice : kBusy;
    auto made = std::make_unique<Channel>();
    made->kind = kind;
    if (const Code code = openDevice(*made, *usable, 0); code != kOk) return code;
    made->id = nextChannel_++;
    channel = made->id;
    channels_.push_back(std::move(made));
    return kOk;
}

Code Grabber::disposeChannel(int channel) {
    const auto made = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c->id == channel; });
    if (made == channels_.end()) return kNoChannel;
    channels_.erase(made);
    return kOk;
}

Code Grabber::setChannelBounds(int channel, const QRect& bounds) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    made->bounds = bounds;
    return kOk;
}

Code Grabber::channelBounds(int channel, QRect& bounds) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    bounds = made->bounds;
    return kOk;
}

Code Grabber::channelUsage(int channel, int& usage) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    usage = made->usage;
    return kOk;
}

Code Grabber::setChannelUsage(int channel, int usage) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    made->usage = usage;
    return kOk;
}

Code Grabber::channelPlayFlags(int channel, int& flags) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    flags = made->playFlags;
    return kOk;
}

Code Grabber::setChannelPlayFlags(int channel, int flags) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    if ((flags & ~kAllPlayFlags) != 0) return kBadValue;
    made->playFlags = flags;
    return kOk;
}

Code Grabber::channelAt(int index, int& channel, MediaKind& kind) const {
    if (index < 1 || index > static_cast<int>(channels_.size())) return kNoChannel;
    channel = channels_[static_cast<std::size_t>(index - 1)]->id;
    kind = channels_[static_cast<std::size_t>(index - 1)]->kind;
    return kOk;
}

Code Grabber::deviceList(int channel, DeviceList& list, int& selected) {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    list = backend_->devices(made->kind);
    selected = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != made->deviceId) continue;
        // The channel's own device is busy only for others.
        if (made->source) list[i].available = true;
        selected = static_cast<int>(i);
    }
    return kOk;
}

Code Grabber::channelDeviceAndInputNames(int channel, QString& device, QString& input, int& inputNumber) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    device = made->deviceName;
    input = made->inputName;
    inputNumber = made->input;
    return kOk;
}

Code Grabber::selectDevice(int channel, int device, int input) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    DeviceList list;
    int selected = -1;
    if (const Code code = deviceList(channel, list, selected); code != kOk) return code;
    if (device < 0 || device >= static_cast<int>(list.size())) return kBadValue;
    const DeviceEntry& chosen = list[static_cast<std::size_t>(device)];
    if (input < 0 || (input > 0 && input >= chosen.inputs.size())) return kBadValue;
    if (device == selected && input == made->input && (made->source || made->kind == MediaKind::Sound)) return kOk;
    const bool streaming = made->source && made->source->streaming();
    // The device held now is given up first: the new choice may be the same camera on another input.
    const DeviceEntry old{.name = made->deviceName, .id = made->deviceId, .inputs = {made->inputName}};
    const int oldInput = made->input;
    made->source.reset();
    Code code = openDevice(*made, chosen, input);
    if (code != kOk) std::ignore = openDevice(*made, old, oldInput);
    if (streaming && made->source) {
        if (const Code started = made->source->start(kSourceSize); code == kOk) code = started;
    }
    return code;
}

Code Grabber::imageSize(int channel, QSize& size) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    size = made->source->frameSize();
    if (!size.isValid()) size = made->newest.isNull() ? kSourceSize : made->newest.size();
    return kOk;
}

Code Grabber::startStreams() {
    Code first = kOk;
    for (const auto& channel : channels_) {
        if (channel->kind != MediaKind::Video) continue;
        Code code = kOk;
        if (!channel->source) {
            // Given back by release(), or gone: opened again when it is there.
            const DeviceEntry device{
                .name = channel->deviceName, .id = channel->deviceId, .inputs = {channel->inputName}};
            code = openDevice(*channel, device, channel->input);
        }
        if (code == kOk && !channel->source->streaming()) code = channel->source->start(kSourceSize);
        if (code != kOk && first == kOk) first = code;
    }
    return first;
}

void Grabber::stopStreams() {
    for (const auto& channel : channels_) {
        if (channel->source) channel->source->stop();
    }
}

Code Grabber::startPreview() {
    if (!initialized_) return kWrongState;
    previewing_ = true;
    recording_ = false;
    paused_ = false;
    return startStreams();
}

Code Grabber::startRecord() {
    if (!initialized_) return kWrongState;
    if ((dataRefFlags_ & kDataRefDontMakeMovie) == 0) return output_.isEmpty() ? kWrongState : kNotSupported;
    recording_ = true;
    previewing_ = false;
    paused_ = false;
    frameTime_ = 0;
    return startStreams();
}

Code Grabber::stop() {
    if (!initialized_) return kWrongState;
    previewing_ = recording_ = false;
    stopStreams();
    return kOk;
}

Code Grabber::pause(int pause) {
    if (!initialized_) return kWrongState;
    paused_ = pause != 0;
    return kOk;
}

Code Grabber::release() {
    if (!initialized_) return kWrongState;
    for (const auto& channel : channels_) channel->source.reset();
    return kOk;
}

Code Grabber::mode(bool& previewing, bool& recording) const {
    if (!initialized_) return kWrongState;
    previewing = previewing_;
    recording = recording_;
    return kOk;
}

Code Grabber::idle() {
    if (!initialized_) return kWrongState;
    if (paused_ || (!previewing_ && !recording_)) return kOk;
    Code first = kOk;
    for (const auto& channel : channels_) {
        if (channel->kind != MediaKind::Video) continue;
        if (channel->lost != kOk) {
            if (first == kOk) first = channel->lost;
            continue;
        }
        if (!channel->source) continue;
        QImage frame;
        const Code code = channel->source->read(frame);
        if (code != kOk) {
            // The device went away: it is given up, and every later idle says so.
            channel->source.reset();
            channel->lost = code;
            if (first == kOk) first = code;
            continue;
        }
        if (frame.isNull()) continue;
        channel->newest = frame;
        if (recording_ && dataProc_) {
            const Code handled = dataProc_(channel->id, frame, frameTime_++, refCon_);
            if (handled != kOk && first == kOk) first = handled;
        }
        if (previewing_ && (channel->usage & kUsagePreview) != 0) draw(*channel, frame);
    }
    return first;
}

void Grabber::draw(const Channel& channel, const QImage& frame) {
    if (!world_ || channel.bounds.isEmpty()) return;
    const QRect target = channel.bounds.translated(-world_->origin);
    {
        QPainter g(&world_->pixels);
        g.setRenderHint(QPainter::SmoothPixmapTransform, (channel.playFlags & kPlayFast) == 0);
        g.drawImage(target, frame);
    }
    if (world_->changed) world_->changed(channel.bounds);
}

Code Grabber::grabPicture(QSize size, QImage& picture) {
    if (!initialized_) return kWrongState;
    if (size.width() <= 0 || size.height() <= 0) return kBadValue;
    Channel* channel = videoChannel();
    if (channel == nullptr) return kNoChannel;
    if (channel->source && channel->source->streaming()) {
        QDeadlineTimer deadline(channel->newest.isNull() ? kFirstFrameWaitMs : 0);
        for (;;) {
            QImage frame;
            const Code code = channel->source->read(frame);
            if (code != kOk) {
                channel->source.reset();
                channel->lost = code;
                return code;
            }
            if (!frame.isNull()) channel->newest = frame;
            if (!channel->newest.isNull() || deadline.hasExpired()) break;
            QThread::msleep(5);
        }
    }
    if (channel->newest.isNull()) return channel->lost != kOk ? channel->lost : kNoDevice;
    picture = channel->newest.size() == size
                  ? channel->newest.copy()
                  : channel->newest.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return kOk;
}

Code Grabber::settings(QByteArray& saved) const {
    if (!initialized_) return kWrongState;
    std::vector<SavedChannel> channels;
    for (const auto& channel : channels_) channels.push_back(*channel);
    saved = writeSettings(channels);
    return kOk;
}

Code Grabber::setSettings(const QByteArray& saved) {
    if (!initialized_) return kWrongState;
    const std::optional<std::vector<SavedChannel>> channels = readSettings(saved);
    // The channels go either way: settings that do not read leave none, as the caller's references say.
    channels_.clear();
    if (!channels) return kBadValue;
    for (const SavedChannel& savedChannel : *channels) {
        const DeviceList devices = backend_->devices(savedChannel.kind);
        // The saved device by its id, else by its name; settings saved with another camera apply to
        // the first one available here.
        auto device = std::find_if(devices.begin(), devices.end(),
                                   [&](const DeviceEntry& d) { return d.available && d.id == savedChannel.deviceId; });
        if (device == devices.end()) {
            device = std::find_if(devices.begin(), devices.end(), [&](const DeviceEntry& d) {
                return d.available && d.name == savedChannel.deviceName;
            });
        }
        if (device == devices.end()) {
            device = std::find_if(devices.begin(), devices.end(), [](const DeviceEntry& d) { return d.available; });
        }
        if (device == devices.end()) continue;
        auto made = std::make_unique<Channel>();
        made->kind = savedChannel.kind;
        const int input = savedChannel.input < std::max<qsizetype>(1, device->inputs.size()) ? savedChannel.input : 0;
        if (openDevice(*made, *device, input) != kOk) continue;
        made->id = nextChannel_++;
        made->usage = savedChannel.usage;
        made->playFlags = savedChannel.playFlags & kAllPlayFlags;
        made->bounds = savedChannel.bounds;
        channels_.push_back(std::move(made));
    }
    return kOk;
}

}  // namespace ambrel::capture
