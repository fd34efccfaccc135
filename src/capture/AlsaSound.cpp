/*
 * Lists the sound capture hardware and reads interleaved samples from one device without waiting
 * for them. An AlsaInput keeps only its id until start() opens the PCM handle; read() then drains
 * that handle in the format start() stored, and stop() or the destructor closes it. The gain,
 * source and automatic gain calls do not touch that handle: each opens the card's mixer through a
 * local Mixer, finds an element and closes the mixer on return. They can therefore be called
 * before start() too.
 */
#include "capture/AlsaSound.h"

#include "capture/CaptureValues.h"
#include "capture/Components.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cmath>

namespace ambrel::capture {

namespace {

QString cardOf(const QString& id) {
    // "hw:1,0" belongs to the card "hw:1".
    const qsizetype comma = id.indexOf(QLatin1Char(','));
    // The mixer belongs to the card, so the device part is dropped; an id without a comma, such as
    // "default", is passed on whole.
    return comma < 0 ? id : id.left(comma);
}

// The byte order comes from the compression code: "sowt" means little-endian, and 16 bits with
// another code become S16_BE. At 8 bits "raw " means unsigned and everything else signed. A size
// outside the four cases, say 12, gives UNKNOWN, which start() refuses.
snd_pcm_format_t pcmFormat(const SoundFormat& format) {
    const bool little = format.compression == fourCharCode(u"sowt");
    switch (format.sampleSize) {
        case 8:
            return format.compression == fourCharCode(u"raw ") ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S8;
        case 16:
            return little ? SND_PCM_FORMAT_S16_LE : SND_PCM_FORMAT_S16_BE;
        case 24:
            return little ? SND_PCM_FORMAT_S24_3LE : SND_PCM_FORMAT_S24_3BE;
        case 32:
            return little ? SND_PCM_FORMAT_S32_LE : SND_PCM_FORMAT_S32_BE;
        default:
            return SND_PCM_FORMAT_UNKNOWN;
    }
}

// The card's mixer, opened for one question and closed again.
class Mixer {
public:
    // Elements can be searched only after attach, register and load have all succeeded. A failure
    // at any step leaves mixer_ null, so callers can tell a card without a usable mixer
    // (kNoDevice) from a mixer without the wanted element (kNotSupported).
    explicit Mixer(const QString& card) {
        if (snd_mixer_open(&mixer_, 0) < 0) return;
        const QByteArray name = card.toUtf8();
        if (snd_mixer_attach(mixer_, name.constData()) < 0 || snd_mixer_selem_register(mixer_, nullptr, nullptr) < 0 ||
            snd_mixer_load(mixer_) < 0) {
            snd_mixer_close(mixer_);
            mixer_ = nullptr;
        }
    }
    ~Mixer() {
        if (mixer_ != nullptr) snd_mixer_close(mixer_);
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool open() const { return mixer_ != nullptr; }

    // The first element that the test accepts.
    template <class Test>
    snd_mixer_elem_t* find(Test test) const {
        if (mixer_ == nullptr) return nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e != nullptr; e = snd_mixer_elem_next(e)) {
            if (snd_mixer_selem_is_active(e) && test(e)) return e;
        }
        return nullptr;
    }

private:
    snd_mixer_t* mixer_ = nullptr;
};

bool named(snd_mixer_elem_t* e, const char* part) {
    return QString::fromUtf8(snd_mixer_selem_get_name(e)).contains(QLatin1String(part), Qt::CaseInsensitive);
}

class AlsaInput final : public SoundInput {
public:
    explicit AlsaInput(QString id) : id_(std::move(id)) {}
    ~AlsaInput() override { stop(); }

    Code gain(double& factor) override {
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = mixer.find([](snd_mixer_elem_t* x) { return snd_mixer_selem_has_capture_volume(x); });
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        long centibels = 0;
        if (const int got = snd_mixer_selem_get_capture_dB(e, SND_MIXER_SCHN_FRONT_LEFT, &centibels); got < 0)
            return got;
        // ALSA counts in hundredths of a decibel and the factor is an amplitude ratio: 0 gives
        // 1.0, and -600 (-6 dB) gives 10^-0.3, about 0.5.
        factor = std::pow(10.0, centibels / 2000.0);
        return kOk;
    }
    Code setGain(double factor) override {
        // Written this way round, the test refuses NaN as well as zero and negative factors, which
        // have no usable logarithm. A factor of 0.5 becomes -602 below, that is -6.02 dB.
        if (!(factor > 0)) return kBadValue;
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = mixer.find([](snd_mixer_elem_t* x) { return snd_mixer_selem_has_capture_volume(x); });
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        return snd_mixer_selem_set_capture_dB_all(e, std::lround(2000.0 * std::log10(factor)), 0);
    }
    Code inputSource(int& source) override {
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = sourceElement(mixer);
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        unsigned item = 0;
        if (const int got = snd_mixer_selem_get_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, &item); got < 0) return got;
        // ALSA numbers the items from 0, callers from 1: item 2 is source 3, and setInputSource()
        // takes the 1 off again.
        source = static_cast<int>(item) + 1;
        return kOk;
    }
    Code setInputSource(int source) override {
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = sourceElement(mixer);
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        if (source < 1 || source > snd_mixer_selem_get_enum_items(e)) return kBadValue;
        return snd_mixer_selem_set_enum_item(e, SND_MIXER_SCHN_FRONT_LEFT, static_cast<unsigned>(source - 1));
    }
    Code automaticGain(int& on) override {
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = gainControl(mixer);
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        int value = 0;
        // The switch may be on the capture or the playback side. Capture wins when present, and
        // setAutomaticGain() must choose the same way, or it would change another switch than the
        // one read here.
        const int got = snd_mixer_selem_has_capture_switch(e)
                            ? snd_mixer_selem_get_capture_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &value)
                            : snd_mixer_selem_get_playback_switch(e, SND_MIXER_SCHN_FRONT_LEFT, &value);
        if (got < 0) return got;
        on = value;
        return kOk;
    }
    Code setAutomaticGain(int on) override {
        Mixer mixer(cardOf(id_));
        snd_mixer_elem_t* e = gainControl(mixer);
        if (e == nullptr) return mixer.open() ? kNotSupported : kNoDevice;
        return snd_mixer_selem_has_capture_switch(e) ? snd_mixer_selem_set_capture_switch_all(e, on != 0 ? 1 : 0)
                                                     : snd_mixer_selem_set_playback_switch_all(e, on != 0 ? 1 : 0);
    }

    Code start(const SoundFormat& format) override {
        stop();
        const snd_pcm_format_t pcm = pcmFormat(format);
        if (pcm == SND_PCM_FORMAT_UNKNOWN) return kBadValue;
        const QByteArray name = id_.toUtf8();
        if (const int opened = snd_pcm_open(&pcm_, name.constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
            opened < 0) {
            pcm_ = nullptr;
            return opened;
        }
        // The rate is 16.16 fixed point: 0x1F400000 >> 16 is 8000 Hz. The 1 lets ALSA resample
        // when the hardware lacks that rate, and the latency asked for is 500000 microseconds,
        // half a second.
        const int set = snd_pcm_set_params(pcm_, pcm, SND_PCM_ACCESS_RW_INTERLEAVED,
                                           static_cast<unsigned>(format.channels), format.rate >> 16, 1, 500000);
        if (set < 0 || snd_pcm_start(pcm_) < 0) {
            stop();
            return set < 0 ? set : kBadValue;
        }
        format_ = format;
        return kOk;
    }
    void stop() override {
        if (pcm_ == nullptr) return;
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }
    Code read(QByteArray& chunk) override {
        if (pcm_ == nullptr) return kWrongState;
        // A frame is one sample of every channel: 16 bits in stereo make 16 / 8 * 2 = 4 bytes, so
        // each pass has room for 4096 * 4 = 16384.
        const int frameBytes = format_.sampleSize / 8 * format_.channels;
        chunk.clear();
        // Passes repeat until ALSA has nothing more, which shows as EAGAIN, since the handle is
        // non-blocking, or as a part not filled. No sound waiting is therefore kOk with an empty
        // chunk.
        for (;;) {
            QByteArray part(4096 * frameBytes, '\0');
            const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, part.data(), 4096);
            if (got == -EAGAIN) break;
            if (got == -EPIPE) {
                // An overrun loses what did not fit; the capture goes on.
                snd_pcm_prepare(pcm_);
                snd_pcm_start(pcm_);
                continue;
            }
            if (got < 0) return static_cast<Code>(got);
            chunk += part.left(static_cast<qsizetype>(got) * frameBytes);
            if (got < 4096) break;
        }
        measure(chunk, format_);
        return kOk;
    }

private:
    static snd_mixer_elem_t* sourceElement(const Mixer& mixer) {
        return mixer.find([](snd_mixer_elem_t* e) {
            return snd_mixer_selem_is_enum_capture(e) || (snd_mixer_selem_is_enumerated(e) && named(e, "source"));
        });
    }
    static snd_mixer_elem_t* gainControl(const Mixer& mixer) {
        return mixer.find([](snd_mixer_elem_t* e) { return named(e, "auto gain"); });
    }

    QString id_;
    // Null means not capturing: read() then gives kWrongState and stop() does nothing.
    snd_pcm_t* pcm_ = nullptr;
    SoundFormat format_;
};

}  // namespace

DeviceList alsaCaptureDevices() {
    DeviceList list;
    int card = -1;
    // Starting from -1 asks for the first card, and ALSA sets -1 again after the last, which ends
    // the loop; the device loop inside works likewise.
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* control = nullptr;
        const QByteArray name = QByteArray("hw:") + QByteArray::number(card);
        if (snd_ctl_open(&control, name.constData(), 0) < 0) continue;
        int device = -1;
        while (snd_ctl_pcm_next_device(control, &device) == 0 && device >= 0) {
            snd_pcm_info_t* info = nullptr;
            snd_pcm_info_malloc(&info);
            snd_pcm_info_set_device(info, static_cast<unsigned>(device));
            snd_pcm_info_set_subdevice(info, 0);
            snd_pcm_info_set_stream(info, SND_PCM_STREAM_CAPTURE);
            // This fails for a device without a capture stream, which keeps playback-only devices
            // out of the list.
            if (snd_ctl_pcm_info(control, info) == 0) {
                list.push_back({.name = QString::fromUtf8(snd_pcm_info_get_name(info)),
                                .id = QString::fromUtf8(name) + QLatin1Char(',') + QString::number(device)});
            }
            snd_pcm_info_free(info);
        }
        snd_ctl_close(control);
    }
    return list;
}

// The id is not checked here, so a wrong one shows only in the codes of later calls.
std::unique_ptr<SoundInput> openAlsaInput(const QString& id) { return std::make_unique<AlsaInput>(id); }

}  // namespace ambrel::capture
