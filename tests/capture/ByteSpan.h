#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>

namespace ambrel::capture::test {

// The bytes of a block as the capture layer's readers take them.
inline std::span<const std::uint8_t> bytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace ambrel::capture::test
