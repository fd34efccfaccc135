/*
 * Runs a set of capture channels over a back end: each idle pulls new frames and sound out of the
 * devices, draws previews, and sends recorded blocks to a movie or to the caller's procedure.
 * Calls other than creation need initialize first or a channel number that find resolves, and
 * failures come back as codes. Starting opens and starts the video sources, then a recording sets
 * up time scales, sound inputs and tracks before the movie begins. From there idle drives
 * recordFrame and recordSound, which both end in deliver. The modes, the output choice and the
 * movie are shared by all channels, while the source, the encoder and the time counters belong to
 * each one.
 */
#include "capture/Grabber.h"

#include "capture/CaptureValues.h"
#include "capture/GrabberSettings.h"

#include <QDeadlineTimer>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace ambrel::capture {

// A channel is what its saved settings keep, and what it has open now.
struct Grabber::Channel : SavedChannel {
    // Given only after the device opened, from a counter that never goes back, so a number is not
    // used twice.
    int id = 0;
    QString inputName;
    // Set for video channels only. It is null after release and after a failed read, and
    // startStreams opens it again from the saved device id.
    std::unique_ptr<FrameSource> source;
    // Why the device stopped delivering (unplugged); kOk while it works.
    Code lost = kOk;
    // Outlives the stream that made it, so a picture can still be grabbed after stop or release;
    // openDevice clears it.
    QImage newest;
    // Opened on first use by soundInput and kept after a recording stops, so a pointer handed out
    // earlier stays good.
    std::unique_ptr<SoundInput> soundIn;
    std::unique_ptr<VideoEncoder> encoder;
    // The recording in progress: time units a second, the first frame's moment, the sound so far.
    std::int32_t timeScale = 0;
    // Device time of the recording's first frame, which becomes time 0; -1 until that frame
    // arrives.
    qint64 firstUs = -1;
    // Sample frames delivered so far, which is also the time of the next sound chunk.
    qint64 soundFrames = 0;
    // Time of the last video block written to the movie, from which the next block's duration is
    // worked out; -1 before the first.
    qint64 lastTime = -1;
};

namespace {

// A grab that comes before the device's first frame waits this long for it.
constexpr int kFirstFrameWaitMs = 1000;

// Both qualities run from 0 to 1024 inclusive, so 1024 passes and 1025 does not. The caller's
// settings and restored ones go through this same test.
bool compressionKnown(const VideoCompression& settings) {
    return compressorKnown(settings.type) && depthKnown(settings.depth) && settings.spatialQuality >= 0 &&
           settings.spatialQuality <= 1024 && settings.temporalQuality >= 0 && settings.temporalQuality <= 1024 &&
           settings.keyFrameRate >= 0;
}

}  // namespace

Grabber::Grabber(std::shared_ptr<CaptureBackend> backend) : backend_(std::move(backend)) {}

// Finishes a movie that is still open; its code has nowhere to go. The body has to stand where
// Channel is complete, because channels_ destroys its channels through unique_ptr.
Grabber::~Grabber() { std::ignore = stopRecording(); }

Code Grabber::initialize() {
    initialized_ = true;
    return kOk;
}

Code Grabber::setWorld(std::shared_ptr<DrawingWorld> world) {
    if (!initialized_) return kWrongState;
    // A world without pixels is refused here, so draw only has to test for a missing world.
    if (!world || world->pixels.isNull()) return kBadValue;
    world_ = std::move(world);
    return kOk;
}

Code Grabber::setDataRef(int flags) {
    if (!initialized_) return kWrongState;
    // A data reference of its own is no output here: movies go to a file (setDataOutput).
    if ((flags & kDataRefDontMakeMovie) == 0) return kNotSupported;
    // Turns recordings towards the data procedure. The output file's name is kept but not used
    // while this flag is set.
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
    // Naming a file undoes an earlier choice of the data procedure: from now on a recording makes
    // a movie.
    dataRefFlags_ = 0;
    return kOk;
}

Code Grabber::prepare(bool /*preview*/, bool record) {
    if (!initialized_) return kWrongState;
    // Nothing is opened ahead of time; this only tells early what startRecord would refuse, a
    // movie without a file to go to.
    if (record && (dataRefFlags_ & kDataRefDontMakeMovie) == 0 && output_.isEmpty()) return kWrongState;
    return kOk;
}

// The pointer stays good while other channels come and go, since the vector holds pointers, but
// not past the disposal of this channel or a restore.
Grabber::Channel* Grabber::find(int channel) const {
    for (const auto& made : channels_) {
        if (made->id == channel) return made.get();
    }
    return nullptr;
}

// The first in creation order; grabPicture uses this one and no other.
Grabber::Channel* Grabber::videoChannel() const {
    for (const auto& made : channels_) {
        if (made->kind == MediaKind::Video) return made.get();
    }
    return nullptr;
}

// A video device is opened before any field changes, so a failure leaves the channel's names and
// input as they were. A sound device is only noted here and opened later by soundInput.
Code Grabber::openDevice(Channel& channel, const DeviceEntry& device, int input) {
    if (channel.kind == MediaKind::Video) {
        CaptureBackend::Opened opened = backend_->open(device.id, input);
        if (opened.code != kOk) return opened.code;
        channel.source = std::move(opened.source);
    }
    channel.deviceId = device.id;
    channel.deviceName = device.name;
    channel.input = input;
    // A device that lists no inputs is still used with input 0, and the name is then empty.
    channel.inputName = input < device.inputs.size() ? device.inputs.at(input) : QString();
    // What belonged to the former device goes: its failure, its last frame, which a grab would
    // otherwise return, and its sound input, so that the next soundInput opens the new id.
    channel.lost = kOk;
    channel.newest = QImage();
    channel.soundIn.reset();
    return kOk;
}

Code Grabber::newChannel(MediaKind kind, int& channel) {
    if (!initialized_) return kWrongState;
    const DeviceList devices = backend_->devices(kind);
    const auto usable = std::find_if(devices.begin(), devices.end(), [](const DeviceEntry& d) { return d.available; });
    // An empty list means there is no device at all; a list in which every entry is taken means
    // busy.
    if (usable == devices.end()) return devices.empty() ? kNoDevice : kBusy;
    auto made = std::make_unique<Channel>();
    made->kind = kind;
    if (const Code code = openDevice(*made, *usable, 0); code != kOk) return code;
    // The number is taken only after the open worked, so a failed call uses none up and leaves the
    // caller's variable alone.
    made->id = nextChannel_++;
    channel = made->id;
    channels_.push_back(std::move(made));
    return kOk;
}

Code Grabber::disposeChannel(int channel) {
    const auto made = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c->id == channel; });
    if (made == channels_.end()) return kNoChannel;
    // Destroys the channel with its source, encoder and sound input. Later channels move down one
    // position for channelAt but keep their numbers.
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
    // One unknown bit refuses the whole value and the old flags stay.
    if ((flags & ~kAllPlayFlags) != 0) return kBadValue;
    made->playFlags = flags;
    return kOk;
}

Code Grabber::channelAt(int index, int& channel, MediaKind& kind) const {
    if (index < 1 || index > static_cast<int>(channels_.size())) return kNoChannel;
    // Positions count from 1: after channels 1, 2 and 3 are made and 2 is disposed, index 2 is
    // element 1 of the vector and gives channel 3.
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

// Everything is checked against a fresh device list before the present device is let go, so a bad
// position or input changes nothing.
Code Grabber::selectDevice(int channel, int device, int input) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    DeviceList list;
    int selected = -1;
    if (const Code code = deviceList(channel, list, selected); code != kOk) return code;
    if (device < 0 || device >= static_cast<int>(list.size())) return kBadValue;
    const DeviceEntry& chosen = list[static_cast<std::size_t>(device)];
    // Input 0 is accepted even for a device that lists no inputs; a higher one has to be in the
    // list.
    if (input < 0 || (input > 0 && input >= chosen.inputs.size())) return kBadValue;
    // Choosing what is already in use must not interrupt the stream. A video channel without a
    // source goes on instead, so choosing its device again reopens it.
    if (device == selected && input == made->input && (made->source || made->kind == MediaKind::Sound)) return kOk;
    const bool streaming = made->source && made->source->streaming();
    // The device held now is given up first: the new choice may be the same camera on another input.
    const DeviceEntry old{.name = made->deviceName, .id = made->deviceId, .inputs = {made->inputName}};
    const int oldInput = made->input;
    // The streaming state and the old names were copied above because they are needed after this
    // point.
    made->source.reset();
    Code code = openDevice(*made, chosen, input);
    // Goes back to the old device, while code keeps the new one's failure for the caller.
    if (code != kOk) std::ignore = openDevice(*made, old, oldInput);
    // Restarts whichever device the channel ended up with. A failed start is reported only when
    // the open itself worked, so the earlier failure is not hidden.
    if (streaming && made->source) {
        if (const Code started = made->source->start(kSourceSize); code == kOk) code = started;
    }
    return code;
}

Code Grabber::imageSize(int channel, QSize& size) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    // A failed read left its code in lost; without one the source was merely released, which reads
    // as no device.
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    size = made->source->frameSize();
    // A source that does not know its size yet is taken to deliver frames like the newest one, or
    // else the size that is asked of it.
    if (!size.isValid()) size = made->newest.isNull() ? kSourceSize : made->newest.size();
    return kOk;
}

// Goes through every video channel even when one fails and returns the first failure, so one
// missing camera does not keep the others from starting.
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
        // A source that already streams is left alone, so changing from preview to recording does
        // not restart the camera.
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
    // The mode is set before the streams start and stays set when one fails: idle then previews
    // the channels that work.
    previewing_ = true;
    recording_ = false;
    paused_ = false;
    return startStreams();
}

Code Grabber::startRecord() {
    if (!initialized_) return kWrongState;
    if ((dataRefFlags_ & kDataRefDontMakeMovie) == 0 && output_.isEmpty()) return kWrongState;
    // The recording before this one has to be closed first, as startRecording replaces movie_ and
    // resets the channels' counters.
    const Code ended = stopRecording();
    // Must be false before startRecording runs: channelTimeScale would otherwise return the last
    // recording's scale instead of asking the device again.
    recording_ = false;
    if (ended != kOk) return ended;
    previewing_ = false;
    paused_ = false;
    soundFailure_ = kOk;
    // A camera that does not start is not the end of it; the code is kept and returned at the
    // bottom.
    Code code = startStreams();
    // A failure here does end the attempt. The movie has not begun, so stopRecording drops it, and
    // both modes are off afterwards.
    if (const Code started = startRecording(); started != kOk) {
        std::ignore = stopRecording();
        return started;
    }
    recording_ = true;
    // A code other than kOk from here still means that the recording runs, with a stream or the
    // sound missing; mode tells which case it is. A stream's failure goes before the sound's.
    return code != kOk ? code : soundFailure_;
}

Code Grabber::stop() {
    if (!initialized_) return kWrongState;
    previewing_ = recording_ = false;
    // The movie is finished before the streams stop, and they stop even when finishing failed.
    const Code finished = stopRecording();
    stopStreams();
    return finished;
}

// Sets each channel's counters and time scale, then its track, since the track is described in
// those units. Every track has to be added before the movie begins.
Code Grabber::startRecording() {
    const bool toMovie = (dataRefFlags_ & kDataRefDontMakeMovie) == 0;
    if (toMovie) {
        movie_ = std::make_unique<MovieRecording>();
        if (const Code created = movie_->create(output_); created != kOk) return created;
    }
    for (const auto& channel : channels_) {
        channel->firstUs = channel->lastTime = -1;
        channel->soundFrames = 0;
        if (const Code scaled = channelTimeScale(channel->id, channel->timeScale); scaled != kOk) return scaled;
        if (channel->kind == MediaKind::Sound) {
            // A microphone that cannot be had leaves the recording without sound, not without pictures.
            SoundInput* input = nullptr;
            Code started = soundInput(channel->id, input);
            if (started == kOk) started = input->start(channel->sound);
            if (started != kOk) {
                // Without an input recordSound passes this channel over, and the continue below
                // leaves it without a track.
                channel->soundIn.reset();
                soundFailure_ = started;
                continue;
            }
        }
        if (!toMovie) continue;
        SampleDescription description;
        if (const Code described = sampleDescription(channel->id, description); described != kOk) return described;
        const Code added = movie_->addTrack(channel->id, description, channel->timeScale);
        // An image sequence has no place for sound: that channel is left out of it.
        if (added == kNotSupported && channel->kind == MediaKind::Sound) continue;
        if (added != kOk) return added;
    }
    // The movie takes the place of the output's file now, and not before.
    return toMovie ? movie_->begin() : kOk;
}

// Also runs when nothing is recording and then returns kOk, so callers need not test first.
// Encoders are dropped, so the next recording opens its own.
Code Grabber::stopRecording() {
    for (const auto& channel : channels_) {
        if (channel->soundIn) channel->soundIn->stop();
        channel->encoder.reset();
    }
    // A movie that never began is removed; the file that was there stays.
    const Code finished = movie_ && movie_->begun() ? movie_->finish() : kOk;
    movie_.reset();
    return finished;
}

Code Grabber::pause(int pause) {
    if (!initialized_) return kWrongState;
    // Only idle looks at this: the devices go on streaming, but nothing is read, drawn or
    // recorded. Both starts clear it.
    paused_ = pause != 0;
    return kOk;
}

Code Grabber::release() {
    if (!initialized_) return kWrongState;
    // The device id, names and newest frame stay. Idle passes over a channel without a source and
    // reports no failure for it.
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
        // Stays set until the device is opened again, which is what clears it. The other channels
        // are still served meanwhile.
        if (channel->lost != kOk) {
            if (first == kOk) first = channel->lost;
            continue;
        }
        if (!channel->source) continue;
        QImage frame;
        qint64 timeUs = 0;
        const Code code = channel->source->read(frame, &timeUs);
        if (code != kOk) {
            // The device went away: it is given up, and every later idle says so.
            channel->source.reset();
            channel->lost = code;
            if (first == kOk) first = code;
            continue;
        }
        // No new frame since the last idle, which is normal and no failure.
        if (frame.isNull()) continue;
        channel->newest = frame;
        if (recording_) {
            const Code handled = recordFrame(*channel, frame, timeUs);
            if (handled != kOk && first == kOk) first = handled;
        }
        if (previewing_ && (channel->usage & kUsagePreview) != 0) draw(*channel, frame);
    }
    // Sound comes after all the pictures, and a channel that failed above does not hold it back.
    if (recording_) {
        for (const auto& channel : channels_) {
            if (channel->kind != MediaKind::Sound) continue;
            const Code handled = recordSound(*channel);
            if (handled != kOk && first == kOk) first = handled;
        }
    }
    return first;
}

Code Grabber::encoderFor(Channel& channel, QSize frameSize) {
    const QSize size = recordSize_.isValid() && !recordSize_.isEmpty() ? recordSize_ : frameSize;
    // The wanted size is cut to even numbers before comparing, as 641 by 481 would otherwise never
    // match an encoder of 640 by 480 and each frame would open a new one. Changed compression
    // settings also lead to a new encoder.
    if (channel.encoder && channel.encoder->settings() == channel.compression &&
        channel.encoder->size() == QSize(size.width() & ~1, size.height() & ~1))
        return kOk;
    Code code = kOk;
    channel.encoder = VideoEncoder::open(channel.compression, size, code);
    return code;
}

Code Grabber::recordFrame(Channel& channel, const QImage& frame, qint64 timeUs) {
    if (channel.firstUs < 0) channel.firstUs = timeUs;
    // Microseconds since the first frame turned into the channel's units: with 600 units a second,
    // a frame 500000 microseconds later gets time 300. Counting from the first frame each time
    // keeps rounding errors from adding up.
    const qint64 time = std::llround(static_cast<double>(timeUs - channel.firstUs) * channel.timeScale / 1e6);
    if (const Code code = encoderFor(channel, frame.size()); code != kOk) return code;
    QByteArray block;
    bool key = true;
    if (const Code code = channel.encoder->encode(frame, block, key); code != kOk) return code;
    // The span points into the local block, so whoever receives the data has to copy what it keeps
    // before returning.
    return deliver(channel,
                   {reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size())},
                   time, key);
}

Code Grabber::recordSound(Channel& channel) {
    // The sound input could not be had when the recording started; the pictures go on without it.
    if (!channel.soundIn) return kOk;
    QByteArray chunk;
    if (const Code code = channel.soundIn->read(chunk); code != kOk) return code;
    if (chunk.isEmpty()) return kOk;
    scaleSound(chunk, channel.sound, channel.volume);
    // Bytes in one sample frame: 16 bits and 2 channels make 4, so a chunk of 4096 bytes moves the
    // count on by 1024. The time is taken before the count moves, as it is the chunk's start.
    const int frameBytes = channel.sound.sampleSize / 8 * channel.sound.channels;
    const qint64 time = channel.soundFrames;
    channel.soundFrames += chunk.size() / std::max(1, frameBytes);
    return deliver(channel,
                   {reinterpret_cast<const std::uint8_t*>(chunk.constData()), static_cast<std::size_t>(chunk.size())},
                   time, true);
}

Code Grabber::deliver(Channel& channel, std::span<const std::uint8_t> data, qint64 time, bool key) {
    if ((dataRefFlags_ & kDataRefDontMakeMovie) != 0)
        return dataProc_ ? dataProc_(channel.id, data, time, refCon_) : kOk;
    // A sound channel that the movie had no place for still reads its input; its chunks end here.
    if (!movie_ || !movie_->hasTrack(channel.id)) return kOk;
    if (channel.kind == MediaKind::Sound) return movie_->addSound(channel.id, data);
    // Taken before lastTime moves on, since it rests on both times; the first block passes -1 as
    // the one before.
    const qint64 duration = blockDuration(channel.lastTime, time);
    channel.lastTime = time;
    return movie_->addVideo(channel.id, data, duration, key);
}

Code Grabber::channelInfo(int channel, int& flags) const {
    const Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    flags = made->kind == MediaKind::Video ? kChannelHasBounds : kChannelHasVolume;
    return kOk;
}

Code Grabber::sampleDescription(int channel, SampleDescription& description) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    if (made->kind == MediaKind::Sound) {
        description = {.kind = MediaKind::Sound,
                       .type = made->sound.compression,
                       .channels = made->sound.channels,
                       .sampleSize = made->sound.sampleSize,
                       .rate = made->sound.rate};
        return kOk;
    }
    QSize size;
    if (const Code code = imageSize(channel, size); code != kOk) return code;
    // The track needs the encoder's setup data before any frame exists, so the encoder is opened
    // here from the expected size. recordFrame keeps it if the frames come in that size.
    if (const Code code = encoderFor(*made, size); code != kOk) return code;
    description = {.kind = MediaKind::Video,
                   .type = made->compression.type != 0 ? made->compression.type : defaultCompressor(),
                   .width = made->encoder->size().width(),
                   .height = made->encoder->size().height(),
                   .depth = made->compression.depth != 0 ? made->compression.depth : 24,
                   .setup = made->encoder->setup()};
    return kOk;
}

Code Grabber::channelTimeScale(int channel, std::int32_t& scale) {
    Channel* made = find(channel);
    if (made == nullptr) return kNoChannel;
    // Fixed while a recording runs: its samples are counted in it.
    if (recording_ && made->timeScale > 0) {
        scale = made->timeScale;
        return kOk;
    }
    if (made->kind == MediaKind::Sound) {
        // One unit is one sample frame, which is why recordSound can use its running count as the
        // time.
        scale = fixed2int(made->sound.rate);
        return kOk;
    }
    // Stands when there is no source to ask.
    double rate = 30;
    if (made->source) std::ignore = made->source->frameRate(rate);
    // A camera at 30 frames a second gets 30 times kUnitsPerFrame, so one frame lasts about
    // kUnitsPerFrame units. The lower bound of 1 keeps the scale from becoming 0, which would put
    // every frame at time 0.
    scale = std::max(1, toInt32(rate * kUnitsPerFrame + 0.5));
    return kOk;
}

Code Grabber::pictureControl(int channel, PictureControl which, int& value) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    return made->source->control(which, value);
}

Code Grabber::setPictureControl(int channel, PictureControl which, int value) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    return made->source->setControl(which, value);
}

Code Grabber::frameRate(int channel, double& perSecond) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    return made->source->frameRate(perSecond);
}

Code Grabber::setFrameRate(int channel, double perSecond) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    if (!made->source) return made->lost != kOk ? made->lost : kNoDevice;
    return made->source->setFrameRate(perSecond);
}

Code Grabber::videoCompression(int channel, VideoCompression& settings) const {
    const Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    settings = made->compression;
    // The caller sees the compressor that would be used, while the channel itself keeps 0 and so
    // goes on following the default.
    if (settings.type == 0) settings.type = defaultCompressor();
    return kOk;
}

Code Grabber::setVideoCompression(int channel, const VideoCompression& settings) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Video) return kNoChannel;
    if (!compressionKnown(settings)) return kBadValue;
    // Nothing is opened here; encoderFor notices the difference the next time it is asked.
    made->compression = settings;
    return kOk;
}

Code Grabber::soundFormat(int channel, SoundFormat& format) const {
    const Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Sound) return kNoChannel;
    format = made->sound;
    return kOk;
}

Code Grabber::setSoundFormat(int channel, const SoundFormat& format) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Sound) return kNoChannel;
    if (!soundFormatKnown(format)) return kBadValue;
    made->sound = format;
    return kOk;
}

Code Grabber::channelVolume(int channel, int& volume) const {
    const Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Sound) return kNoChannel;
    volume = made->volume;
    return kOk;
}

Code Grabber::setChannelVolume(int channel, int volume) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Sound) return kNoChannel;
    // With 0x100 as unchanged, 0 is silence and 0x7fff is just under 128 times as loud.
    if (volume < 0 || volume > 0x7fff) return kBadValue;
    made->volume = volume;
    return kOk;
}

// The channel owns the input. The pointer ends when the channel is disposed or restored, gets
// another device, or fails to start its sound for a recording.
Code Grabber::soundInput(int channel, SoundInput*& input) {
    Channel* made = find(channel);
    if (made == nullptr || made->kind != MediaKind::Sound) return kNoChannel;
    if (!made->soundIn) made->soundIn = backend_->openSound(made->deviceId);
    if (!made->soundIn) return kNoDevice;
    input = made->soundIn.get();
    return kOk;
}

void Grabber::draw(const Channel& channel, const QImage& frame) {
    if (!world_ || channel.bounds.isEmpty()) return;
    // Window coordinates become pixel coordinates: bounds at (100, 50) with the origin at (20, 10)
    // are drawn at (80, 40).
    const QRect target = channel.bounds.translated(-world_->origin);
    {
        // The painter lives in its own block so that it has finished with the pixels before
        // changed tells the window to use them.
        QPainter g(&world_->pixels);
        g.setRenderHint(QPainter::SmoothPixmapTransform, (channel.playFlags & kPlayFast) == 0);
        g.drawImage(target, frame);
    }
    // Told in window coordinates, so the bounds go out as they are and not as the moved target.
    if (world_->changed) world_->changed(channel.bounds);
}

// Takes the newest frame there is and waits only when there has been none. A channel that is not
// streaming gives the last frame it kept.
Code Grabber::grabPicture(QSize size, QImage& picture) {
    if (!initialized_) return kWrongState;
    if (size.width() <= 0 || size.height() <= 0) return kBadValue;
    Channel* channel = videoChannel();
    if (channel == nullptr) return kNoChannel;
    if (channel->source && channel->source->streaming()) {
        // With a frame already kept the deadline is 0, so the loop reads once and leaves; without
        // one it asks every 5 ms for up to a second.
        QDeadlineTimer deadline(channel->newest.isNull() ? kFirstFrameWaitMs : 0);
        for (;;) {
            QImage frame;
            const Code code = channel->source->read(frame);
            if (code != kOk) {
                // Same handling as in idle, so a device lost during a grab is also reported by the
                // idles that follow.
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
    // The picture is stretched to the size without keeping its proportions: 640 by 480 grabbed at
    // 320 by 320 comes out narrower.
    picture = channel->newest.size() == size
                  ? channel->newest.copy()
                  : channel->newest.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return kOk;
}

Code Grabber::settings(QByteArray& saved) const {
    if (!initialized_) return kWrongState;
    std::vector<SavedChannel> channels;
    for (const auto& channel : channels_) {
        // Copies only the SavedChannel part of the channel; its number, source, encoder and
        // counters are not saved.
        SavedChannel kept = *channel;
        // The rate is the device's: as it delivers now (none from a device that is gone).
        double rate = 0;
        if (channel->source && channel->source->frameRate(rate) == kOk) kept.frameRate = rate;
        channels.push_back(kept);
    }
    saved = writeSettings(channels);
    return kOk;
}

Code Grabber::setSettings(const QByteArray& saved) {
    if (!initialized_) return kWrongState;
    const std::optional<std::vector<SavedChannel>> channels = readSettings(saved);
    // The channels go either way: settings that do not read leave none, as the caller's references say.
    channels_.clear();
    if (!channels) return kBadValue;
    Code first = kOk;
    for (const SavedChannel& savedChannel : *channels) {
        // Asked for again for each channel, because the channels restored before it may have taken
        // devices.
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
        if (device == devices.end()) {
            if (first == kOk) first = devices.empty() ? kNoDevice : kBusy;
            // A channel that finds no device is passed over and the rest are still restored; only
            // the first failure is returned.
            continue;
        }
        auto made = std::make_unique<Channel>();
        made->kind = savedChannel.kind;
        // An input that the device found here does not have becomes 0: a saved 3 on a device with
        // two inputs. For a device without a list the limit is 1, which leaves input 0.
        const int input = savedChannel.input < std::max<qsizetype>(1, device->inputs.size()) ? savedChannel.input : 0;
        if (const Code opened = openDevice(*made, *device, input); opened != kOk) {
            if (first == kOk) first = opened;
            continue;
        }
        // Restored channels get new numbers, as the counter is not set back; the numbers from
        // before the restore find nothing.
        made->id = nextChannel_++;
        made->usage = savedChannel.usage;
        // Unknown bits are masked off here, where setChannelPlayFlags would refuse them, so old
        // settings still restore.
        made->playFlags = savedChannel.playFlags & kAllPlayFlags;
        made->bounds = savedChannel.bounds;
        // What the channel records, as far as this machine has it; the rest keeps the defaults.
        if (compressionKnown(savedChannel.compression)) made->compression = savedChannel.compression;
        if (soundFormatKnown(savedChannel.sound)) made->sound = savedChannel.sound;
        if (savedChannel.volume >= 0 && savedChannel.volume <= 0x7fff) made->volume = savedChannel.volume;
        // A rate of 0 means that none was known when saving. If the device refuses the rate, the
        // channel is kept with the device's own.
        if (savedChannel.frameRate > 0 && made->source)
            std::ignore = made->source->setFrameRate(savedChannel.frameRate);
        channels_.push_back(std::move(made));
    }
    return first;
}

}  // namespace ambrel::capture
