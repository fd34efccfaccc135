#pragma once

#include "capture/V4l2Io.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace ambrel::capture::test {

// A capture node as the fake kernel answers for it.
struct FakeNode {
    QString path;
    QString card = QStringLiteral("Fake Camera");
    QStringList inputs = {QStringLiteral("Camera 1")};
    bool capture = true;           // false: a metadata node
    bool refusesOpening = false;   // EBUSY on open
    bool streamedByOther = false;  // EBUSY on buffer requests
    // What it delivers whatever is asked.
    std::uint32_t pixelFormat = 0;
    int width = 0;
    int height = 0;
    std::vector<QByteArray> frames;  // handed out in turn, the last one again and again
    int framesBeforeUnplug = -1;
    // Integer controls by id, and the time a frame takes (0/0: the node cannot tell or change it).
    struct Control {
        int minimum = 0, maximum = 255, step = 1, value = 128;
    };
    std::map<std::uint32_t, Control> controls;
    std::uint32_t periodNumerator = 1, periodDenominator = 30;
};

// Video4Linux2 in memory: the ioctl protocol of capture nodes, with memory-mapped buffers that the
// nodes' recorded frames fill.
class FakeV4l2Io final : public V4l2Io {
public:
    explicit FakeV4l2Io(std::vector<FakeNode> nodes) : nodes_(std::move(nodes)) {}

    int open(const QString& path) override;
    void close(int fd) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    void* map(int fd, std::size_t length, off_t offset) override;
    void unmap(void*, std::size_t) override {}

    int openFiles() const { return static_cast<int>(open_.size()); }
    bool streaming() const;

private:
    struct Open {
        int node;
        std::vector<QByteArray> buffers;
        std::deque<std::uint32_t> queued;
        bool streaming = false;
        int delivered = 0;
        bool ready = false;
    };
    std::vector<FakeNode> nodes_;
    std::map<int, Open> open_;
    int nextFd_ = 100;
};

}  // namespace ambrel::capture::test
