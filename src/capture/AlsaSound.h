#pragma once

#include "capture/CaptureDevices.h"
#include "capture/SoundInput.h"

#include <memory>

namespace ambrel::capture {

// The sound capture devices that ALSA lists: every capture device of every sound card, by its
// name, with the ALSA name ("hw:0,0") as its id. Listing opens no device.
DeviceList alsaCaptureDevices();

// One ALSA capture device: its sound through the PCM interface, opened only at start(); its gain,
// input source and automatic gain control through the card's mixer, where the card has them.
std::unique_ptr<SoundInput> openAlsaInput(const QString& id);

}  // namespace ambrel::capture
