#pragma once

#include "plugin/PluginApi.h"

#include <QByteArray>

#include <memory>

// The program's string object as the plug-in sees it: bytes, one per character.
struct LabelcodesString {
    QByteArray bytes;
};

namespace ambrel::labelcodes {

// A string the plug-in returned: the caller owns it.
inline QByteArray takeString(LabelcodesString* string) {
    const std::unique_ptr<LabelcodesString> owned(string);
    return owned ? owned->bytes : QByteArray();
}

}  // namespace ambrel::labelcodes
