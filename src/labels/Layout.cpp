#include "labels/Layout.h"

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace ambrel::parselabels {

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

struct ElementPrefix {
    QStringView prefix;
    ElementKind kind;
};

// Tried in this order, a query line first; a line is of the first kind whose prefix it starts with.
constexpr ElementPrefix kElementPrefixes[] = {
    {u"<S", ElementKind::Query},     {u"<I", ElementKind::Indicator}, {u"<L", ElementKind::Line},
    {u"<R", ElementKind::Rectangle}, {u"<P", ElementKind::Picture},   {u"<T", ElementKind::Text},
    {u"<B", ElementKind::Barcode},
};

struct DirectivePrefix {
    QStringView prefix;
    DirectiveKind kind;
};

constexpr DirectivePrefix kDirectivePrefixes[] = {
    {u"<Relationship", DirectiveKind::Relationship},
    {u"<Colwidths", DirectiveKind::Colwidths},
    {u"<Repeat", DirectiveKind::Repeat},
    {u"<Calculations", DirectiveKind::Calculations},
    {u"<Count", DirectiveKind::Count},
    {u"<Total", DirectiveKind::Total},
};

QByteArrayView endBytes(LineEnd end) {
    switch (end) {
        case LineEnd::None:
            return {};
        case LineEnd::Cr:
            return "\r";
        case LineEnd::Lf:
            return "\n";
        case LineEnd::CrLf:
            return "\r\n";
    }
    return {};
}

bool fitsLatin1(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) return false;
    }
    return true;
}

// The layout line on which the text's character at the position stands.
int lineAt(const QString& text, qsizetype position) {
    return int(QStringView(text).left(std::min(position, text.size())).count(u'\r'));
}

}  // namespace

Block Block::read(const QString& text, int firstLine) {
    Block block;
    block.text_ = text;
    const QStringList lines = text.split(u'\r');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.isEmpty()) continue;
        if (line.startsWith(u'\n')) line.remove(0, 1);
        for (const ElementPrefix& row : kElementPrefixes) {
            if (!platform::startsWithText(line, row.prefix)) continue;
            LayoutLine fields(line);
            block.elements_.push_back({.kind = row.kind,
                                       .line = firstLine + int(i),
                                       .number = int(i) + 1,
                                       .text = std::move(line),
                                       .fields = std::move(fields)});
            break;
        }
    }
    return block;
}

Layout::Layout() : lines_(1) { interpret(); }

Layout Layout::read(const QByteArray& bytes) {
    const QString text = platform::textFromFileBytes(bytes);
    Layout layout = split(text);
    // Read as UTF-8 when the bytes are that (a leading byte-order mark left out of the text), else
    // one byte a character.
    const bool mark = bytes.startsWith(kByteOrderMark);
    const QByteArray utf8 = text.toUtf8();
    if (QByteArrayView(bytes).sliced(mark ? kByteOrderMark.size() : 0) == utf8) {
        layout.byteOrderMark_ = mark;
    } else {
        layout.encoding_ = Encoding::Latin1;
    }
    return layout;
}

platform::Result<Layout> Layout::load(const QString& path) {
    if (QFileInfo(path).isDir()) return platform::Result<Layout>::failure(path + QStringLiteral(" is a folder"));
    auto bytes = platform::readBinaryFile(path);
    if (!bytes) return bytes.status();
    return read(*bytes);
}

Layout Layout::fromText(const QString& text) { return split(text); }

Layout Layout::split(const QString& text) {
    Layout layout;
    layout.lines_.clear();
    Line line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            line.text.append(c);
            continue;
        }
        if (c == u'\n') {
            line.end = LineEnd::Lf;
        } else if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
            line.end = LineEnd::CrLf;
            ++i;
        } else {
            line.end = LineEnd::Cr;
        }
        layout.lines_.push_back(std::move(line));
        line = Line();
    }
    layout.lines_.push_back(std::move(line));
    layout.interpret();
    return layout;
}

QByteArray Layout::bytes() const {
    // A character that the one-byte set lacks (an edit's) makes the whole file UTF-8.
    bool utf8 = encoding_ == Encoding::Utf8;
    for (std::size_t i = 0; !utf8 && i < lines_.size(); ++i) utf8 = !fitsLatin1(lines_[i].text);
    QByteArray bytes;
    if (utf8 && byteOrderMark_) bytes += kByteOrderMark;
    for (const Line& line : lines_) {
        bytes += utf8 ? line.text.toUtf8() : line.text.toLatin1();
        bytes += endBytes(line.end);
    }
    return bytes;
}

bool Layout::isBlank() const { return text_.trimmed().isEmpty(); }

void Layout::replaceLine(int index, const QString& text) {
    if (replaceElementLine(index, text)) return;
    lines_.at(std::size_t(index)).text = text;
    interpret();
}

// An element line that becomes another line of the same kind changes that element alone: the
// blocks' cuts, the directives and every other element stay as they were read, so the layout is
// not read afresh (a designer's edit of a large layout).
bool Layout::replaceElementLine(int index, const QString& text) {
    if (index < 1 || index >= lineCount()) return false;
    const QString& old = lines_[std::size_t(index)].text;
    auto kindOf = [](const QString& line) -> const ElementPrefix* {
        if (line.contains(u"</Header>") || line.contains(u"<Footer")) return nullptr;
        for (const DirectivePrefix& row : kDirectivePrefixes) {
            if (platform::startsWithText(line, row.prefix)) return nullptr;
        }
        for (const ElementPrefix& row : kElementPrefixes) {
            if (platform::startsWithText(line, row.prefix)) return &row;
        }
        return nullptr;
    };
    const ElementPrefix* kind = kindOf(old);
    if (kind == nullptr || kind != kindOf(text) || text.contains(u'\r') || text.contains(u'\n')) return false;
    for (Block* block : {&header_, &body_, &footer_}) {
        for (Element& element : block->elements_) {
            if (element.line != index) continue;
            // The block's cut began inside the line: read afresh.
            if (element.text != old) return false;
            qsizetype start = 0;
            for (int i = 0; i < index; ++i) start += lines_[std::size_t(i)].text.size() + 1;
            block->text_.replace(start - block->offset_, old.size(), text);
            text_.replace(start, old.size(), text);
            // The blocks after the line start as much further on as the line grew.
            for (Block* later : {&header_, &body_, &footer_}) {
                if (later != block && later->offset_ > start) later->offset_ += text.size() - old.size();
            }
            element.text = text;
            element.fields = LayoutLine(text);
            lines_[std::size_t(index)].text = text;
            // A bare "<Footer>" line takes its height from the line after it.
            if (!footer_.isEmpty()) footerHeight_ = platform::leadingNumber(footer_.text_.section(u'=', 1, 1));
            return true;
        }
    }
    return false;
}

void Layout::insertLine(int index, const QString& text) {
    const LineEnd end = lines_.front().end == LineEnd::None ? LineEnd::Cr : lines_.front().end;
    if (index >= lineCount()) {
        // After the last line, which then needs an end of its own.
        Line& last = lines_.back();
        const LineEnd lastEnd = last.end;
        if (last.end == LineEnd::None) last.end = end;
        lines_.push_back({.text = text, .end = lastEnd});
    } else {
        lines_.insert(lines_.begin() + std::max(0, index), {.text = text, .end = end});
    }
    interpret();
}

void Layout::replaceField(int index, int field, const QString& text) {
    if (field < 1) return;
    QStringList fields = line(index).split(u'|');
    while (fields.size() < field) fields.append(QString());
    fields[field - 1] = text;
    replaceLine(index, fields.join(u'|'));
}

void Layout::removeLine(int index) {
    if (index < 0 || index >= lineCount()) return;
    if (lineCount() == 1) {
        lines_.front() = Line();
    } else {
        if (index == lineCount() - 1) lines_.at(std::size_t(index) - 1).end = lines_.back().end;
        lines_.erase(lines_.begin() + index);
    }
    interpret();
}

void Layout::interpret() {
    QStringList texts;
    texts.reserve(qsizetype(lines_.size()));
    for (const Line& line : lines_) texts.append(line.text);
    text_ = texts.join(u'\r');

    definition_ = LabelDefinition::read(lines_.front().text);

    // Line 2 is never a directive; the first line from line 3 on that is none ends them.
    directives_.clear();
    for (int i = 2; i < lineCount(); ++i) {
        const QString& text = line(i);
        const DirectivePrefix* found = nullptr;
        for (const DirectivePrefix& row : kDirectivePrefixes) {
            if (platform::startsWithText(text, row.prefix)) {
                found = &row;
                break;
            }
        }
        if (found == nullptr) break;
        directives_.push_back({.kind = found->kind, .line = i, .text = text});
    }

    const QString marker = QStringLiteral("</Header>");
    const qsizetype end = text_.indexOf(marker);
    qsizetype bodyStart = 0;
    if (end >= 0) {
        header_ = Block::read(text_.mid(9, end + 1), lineAt(text_, 9));
        header_.offset_ = 9;
        bodyStart = end + marker.size() + 1;
    } else {
        header_ = Block();
        // No header block: the body still begins after the definition line, the title and the
        // directives, which are no elements.
        int firstBodyLine = 1;
        if (lineCount() > 1 && platform::startsWithText(line(1), u"<Title")) firstBodyLine = 2;
        if (!directives_.empty()) firstBodyLine = std::max(firstBodyLine, directives_.back().line + 1);
        for (int i = 0; i < firstBodyLine && i < lineCount(); ++i) bodyStart += line(i).size() + 1;
        bodyStart = std::min(bodyStart, text_.size());
    }
    QString body = text_.mid(bodyStart);
    const qsizetype footer = body.indexOf(QStringLiteral("<Footer"));
    if (footer >= 0) {
        const QString footerText = body.mid(footer + 1);
        footer_ = Block::read(footerText, lineAt(text_, bodyStart + footer + 1));
        footer_.offset_ = bodyStart + footer + 1;
        footerHeight_ = platform::leadingNumber(footerText.section(u'=', 1, 1));
        body.truncate(footer + 1);
    } else {
        footer_ = Block();
        footerHeight_ = 0;
    }
    body_ = Block::read(body, lineAt(text_, bodyStart));
    body_.offset_ = std::min(bodyStart, text_.size());
}

}  // namespace ambrel::parselabels
