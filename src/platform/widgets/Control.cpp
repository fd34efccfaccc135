/*
 * Gives a Qt widget the program's own control interface: position, font, colour, focus and named
 * events. An event filter on the widget translates Qt's events into calls such as keyDown() or
 * mouseDown(), which go through raise() to the handler bound under the event's name. This works
 * only between attach() and detach(), as both the filter and raise() need the window. A handler's
 * return value travels back the same way and decides, for key and mouse presses, whether the
 * widget still sees the event.
 */
#include "platform/widgets/Control.h"

#include "platform/Responder.h"
#include "platform/widgets/Window.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace ambrel::platform {

namespace {

// The key text a handler receives: the character typed, or the code of a key without one.
QString keyText(const QKeyEvent& event) {
    static const struct {
        int qtKey;
        char16_t code;
    } kSpecial[] = {
        {Qt::Key_Return, key::Return}, {Qt::Key_Enter, key::Enter},   {Qt::Key_Tab, key::Tab},
        {Qt::Key_Backtab, key::Tab},   {Qt::Key_Up, key::Up},         {Qt::Key_Down, key::Down},
        {Qt::Key_Left, key::Left},     {Qt::Key_Right, key::Right},   {Qt::Key_Backspace, key::Backspace},
        {Qt::Key_Delete, key::Delete}, {Qt::Key_Escape, key::Escape}, {Qt::Key_Home, key::Home},
        {Qt::Key_End, key::End},       {Qt::Key_PageUp, key::PageUp}, {Qt::Key_PageDown, key::PageDown},
        {Qt::Key_Help, key::Help},
    };
    const QString typed = event.text();
    // A line feed arrives as Return with "\n" from scanners that end their codes that way.
    if (typed == u"\n") return QString(QChar(key::LineFeed));
    // Searched before the typed text is used, because Qt supplies control characters for some of
    // these keys, such as "\r" for Return.
    for (const auto& special : kSpecial) {
        if (event.key() == special.qtKey) return QString(QChar(special.code));
    }
    // Empty for a key that types nothing, such as Shift; eventFilter() then raises no key event.
    return typed;
}

}  // namespace

// The widget is the QObject parent, so Qt deletes the control along with it. setKeptFonts() also
// relies on this to find controls in the widget tree.
Control::Control(QWidget* widget) : QObject(widget), widget_(widget) { widget_->installEventFilter(this); }

Control::~Control() = default;

// The plain control has one container, its own widget; asking for a page gives null.
QWidget* Control::container(int page) { return page == kNoPage ? widget_ : nullptr; }

void Control::attach(Window& window, const ControlSpec& row) {
    window_ = &window;
    name_ = QString::fromUtf8(row.name.data(), static_cast<qsizetype>(row.name.size()));
    kind_ = QString::fromUtf8(row.kind.data(), static_cast<qsizetype>(row.kind.size()));
    index_ = row.index;
    setObjectName(name_);
    widget_->setObjectName(name_);
}

void Control::detach() {
    // Without a window, raise() and eventFilter() return at once, so later Qt events no longer
    // reach a handler.
    window_ = nullptr;
    events_.clear();
}

QWidget* Control::parentContainer() const { return widget_->parentWidget(); }

// The offset between the parent's coordinates, which Qt uses for geometry, and those of the
// window's content, which callers use. For a widget at x 10 in a parent at x 100, left() is 110,
// and setLeft(120) gives the widget x 20. It is zero when the parent is the content itself or no
// window is attached.
QPoint Control::origin() const {
    QWidget* parent = parentContainer();
    if (window_ == nullptr || parent == nullptr || parent == window_->content()) return {};
    return parent->mapTo(window_->content(), QPoint(0, 0));
}

int Control::left() const { return bounds().left(); }
int Control::top() const { return bounds().top(); }
int Control::width() const { return widget_->width(); }
int Control::height() const { return widget_->height(); }
QRect Control::bounds() const { return widget_->geometry().translated(origin()); }

void Control::setBounds(const QRect& bounds) { widget_->setGeometry(bounds.translated(-origin())); }
void Control::setLeft(int left) { setBounds(QRect(QPoint(left, top()), widget_->size())); }
void Control::setTop(int top) { setBounds(QRect(QPoint(left(), top), widget_->size())); }
void Control::setWidth(int width) { widget_->resize(width, widget_->height()); }
void Control::setHeight(int height) { widget_->resize(widget_->width(), height); }

// Asks for the control's own state: one inside a hidden parent still counts as visible unless it
// was hidden itself.
bool Control::visible() const { return !widget_->isHidden(); }
void Control::setVisible(bool visible) {
    changing([&] { widget_->setVisible(visible); });
}
bool Control::enabled() const { return widget_->isEnabled(); }
void Control::setEnabled(bool enabled) { widget_->setEnabled(enabled); }

QString Control::text() const { return {}; }
void Control::setText(const QString&) {}

QString Control::textFont() const { return widget_->font().family(); }
void Control::setTextFont(const QString& family) {
    QFont font = widget_->font();
    // "System" is a placeholder for the window's system font family, so textFont() afterwards
    // returns the real family name.
    font.setFamily(family == u"System" ? Window::systemFont().family() : family);
    changeFont(font);
}
int Control::textSize() const { return widget_->font().pixelSize(); }
void Control::setTextSize(int size) {
    QFont font = widget_->font();
    // Zero or a negative size selects the default, as Qt accepts only pixel sizes above zero.
    font.setPixelSize(size > 0 ? size : Window::kDefaultTextSize);
    changeFont(font);
}
bool Control::bold() const { return widget_->font().bold(); }
void Control::setBold(bool bold) {
    QFont font = widget_->font();
    font.setBold(bold);
    changeFont(font);
}
bool Control::italic() const { return widget_->font().italic(); }
void Control::setItalic(bool italic) {
    QFont font = widget_->font();
    font.setItalic(italic);
    changeFont(font);
}
bool Control::underline() const { return widget_->font().underline(); }
void Control::setUnderline(bool underline) {
    QFont font = widget_->font();
    font.setUnderline(underline);
    changeFont(font);
}
void Control::applyFont(const QFont& font) { widget_->setFont(font); }

// Qt hands a parent's font down to children that have not set their own. Controls inside this one
// that only kept their font must therefore set it before the change, or they would take on the new
// one. This control is itself among the children searched, so its own kept font is dropped first.
void Control::changeFont(const QFont& font) {
    keptFont_.reset();
    setKeptFonts(*widget_);
    applyFont(font);
}

void Control::applyTableFont(const QFont& font) {
    // A font equal to the current one is only remembered. It is set on the widget later, when a
    // change further up would otherwise alter it.
    if (font == widget_->font()) {
        keptFont_ = font;
    } else {
        applyFont(font);
    }
}

void Control::setKeptFont() {
    if (!keptFont_) return;
    // Copied before the reset, which destroys the kept value.
    const QFont font = *keptFont_;
    keptFont_.reset();
    applyFont(font);
}

void Control::setKeptFonts(const QWidget& top) {
    // Each control is a child of its widget.
    for (QObject* child : top.findChildren<QObject*>()) {
        // The search goes through all levels and also finds plain Qt objects, which the cast
        // filters out.
        if (auto* control = dynamic_cast<Control*>(child)) control->setKeptFont();
    }
}

QColor Control::textColor() const { return widget_->palette().color(QPalette::WindowText); }
void Control::setTextColor(const QColor& color) {
    QPalette palette = widget_->palette();
    paintText(palette, color);
    widget_->setPalette(palette);
}

void Control::paintText(QPalette& palette, const QColor& color) {
    // Widgets draw their text with different roles: labels use WindowText, entry fields Text and
    // buttons ButtonText. Setting all three makes one colour work for each of these kinds.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, color);
}

QString Control::helpTag() const { return widget_->toolTip(); }
void Control::setHelpTag(const QString& tag) { widget_->setToolTip(tag); }

void Control::setFocus() {
    changing([&] { widget_->setFocus(Qt::OtherFocusReason); });
}
bool Control::hasFocus() const { return widget_->hasFocus(); }
bool Control::acceptsFocus() const { return widget_->focusPolicy() != Qt::NoFocus; }
void Control::setAcceptFocus(bool accept) { widget_->setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus); }
void Control::refresh() { widget_->update(); }

bool Control::applySetting(std::string_view, const SettingValue&) { return false; }

bool Control::applyCommonSetting(std::string_view key, const SettingValue& value) {
    const bool* on = std::get_if<bool>(&value);
    // False tells the caller that the key was not handled, either because it is another key or
    // because the value is no bool.
    if (on == nullptr || key != "AcceptFocus") return false;
    setAcceptFocus(*on);
    return true;
}
void Control::applyAlignment(Align) {}
void Control::applyMultiline(bool) {}

// The pointer refers into events_ and holds only until bind() or detach() changes that list.
const EventBinding* Control::binding(std::string_view event) const {
    for (const EventBinding& bound : events_) {
        if (bound.event == event) return &bound;
    }
    return nullptr;
}

bool Control::handles(std::string_view event) const { return binding(event) != nullptr; }

void Control::bind(EventBinding binding) {
    // Without tracking, Qt reports moves only while a button is down, and eventFilter() raises
    // MouseMove only when none is.
    if (binding.event == eventName(Event::MouseMove)) widget_->setMouseTracking(true);
    // An event has at most one binding: a later one replaces the earlier.
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const EventBinding& bound) { return bound.event == binding.event; }),
                  events_.end());
    events_.push_back(std::move(binding));
}

bool Control::raise(std::string_view event, EventArgs& args) {
    const EventBinding* bound = binding(event);
    if (bound == nullptr || window_ == nullptr) return false;
    args.index = index_;
    // Stays false if the handler ends early, so the event then counts as not consumed.
    bool consumed = false;
    Window& window = *window_;
    // Each event is a boundary of its own: the handler's failures reach the operator, and a quit
    // ends the handler (the setters that raised it pass the quit on, see changing()).
    runHandler([&] { consumed = bound->call(window, args); });
    return consumed;
}

bool Control::raise(Event event) {
    EventArgs args;
    return raise(event, args);
}

bool Control::keyDown(const QString& key) {
    EventArgs args{.text = key};
    return raise(Event::KeyDown, args);
}
void Control::keyUp(const QString& key) {
    EventArgs args{.text = key};
    raise(Event::KeyUp, args);
}
bool Control::mouseDown(QPoint position) {
    EventArgs args{.x = position.x(), .y = position.y()};
    return raise(Event::MouseDown, args);
}
void Control::mouseDrag(QPoint position) {
    EventArgs args{.x = position.x(), .y = position.y()};
    raise(Event::MouseDrag, args);
}
void Control::mouseUp(QPoint position) {
    EventArgs args{.x = position.x(), .y = position.y()};
    raise(Event::MouseUp, args);
}
void Control::mouseMove(QPoint position) {
    EventArgs args{.x = position.x(), .y = position.y()};
    raise(Event::MouseMove, args);
}
void Control::mouseEnter() { raise(Event::MouseEnter); }
void Control::mouseExit() { raise(Event::MouseExit); }
void Control::doubleClick() { raise(Event::DoubleClick); }
void Control::gotFocus() { raise(Event::GotFocus); }
void Control::lostFocus() { raise(Event::LostFocus); }

void Control::watch(QWidget* part) {
    // The control's own widget already has the filter from the constructor.
    if (part != nullptr && part != widget_) part->installEventFilter(this);
}

bool Control::eventFilter(QObject* watched, QEvent* event) {
    if (window_ == nullptr) return false;
    auto* part = static_cast<QWidget*>(watched);
    // Handlers get positions relative to the control, whichever part was hit: (3, 4) in a part at
    // (20, 0) arrives as (23, 4). mapTo() needs the part to lie inside widget_, so only such
    // widgets may be watched.
    auto local = [&](const QMouseEvent* mouse) { return part->mapTo(widget_, mouse->position().toPoint()); };
    switch (event->type()) {
        case QEvent::KeyPress: {
            const QString key = keyText(*static_cast<QKeyEvent*>(event));
            // Runs before the widget sees the key (Tab and Return included): true keeps it from the widget.
            return !key.isEmpty() && keyDown(key);
        }
        case QEvent::KeyRelease: {
            const QString key = keyText(*static_cast<QKeyEvent*>(event));
            if (!key.isEmpty()) keyUp(key);
            return false;
        }
        case QEvent::FocusIn:
            // Focus moving to or from a watched inner part is not reported, only that of the
            // control's own widget.
            if (part == widget_) gotFocus();
            return false;
        case QEvent::FocusOut:
            if (part == widget_) lostFocus();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) return false;
            // The second press of a double click is a press too.
            const bool taken = mouseDown(local(mouse));
            if (event->type() == QEvent::MouseButtonDblClick) doubleClick();
            // Only a press that its handler consumed starts a drag. Until the release, moves then
            // go to mouseDrag() and are kept from the widget; after a press that was not consumed,
            // neither MouseDrag nor MouseUp is raised.
            dragging_ = taken;
            return taken;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (dragging_) {
                mouseDrag(local(mouse));
                return true;
            }
            // A move with a button held but no drag under way raises nothing and is left to the
            // widget.
            if (mouse->buttons() == Qt::NoButton) mouseMove(local(mouse));
            return false;
        }
        case QEvent::MouseButtonRelease: {
            if (!dragging_) return false;
            // Cleared before the handler runs, so events that arrive during it no longer count as
            // dragging.
            dragging_ = false;
            mouseUp(local(static_cast<QMouseEvent*>(event)));
            return true;
        }
        case QEvent::Enter:
            if (part == widget_) mouseEnter();
            return false;
        case QEvent::Leave:
            if (part == widget_) mouseExit();
            return false;
        case QEvent::ContextMenu: {
            // With no handler bound, the event passes on and the widget can show its own menu.
            if (!handles(Event::ConstructContextualMenu)) return false;
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            const QPoint at = part->mapTo(widget_, menuEvent->pos());
            QStringList rows;
            EventArgs args{.x = at.x(), .y = at.y(), .rows = &rows};
            // The handler fills the rows and must also return true; otherwise no menu appears.
            if (raise(Event::ConstructContextualMenu, args) && !rows.isEmpty()) {
                const int chosen = responder().popupMenu(rows, menuEvent->globalPos());
                // An index outside the rows means that nothing was chosen, and no action follows.
                if (chosen >= 0 && chosen < rows.size()) {
                    EventArgs action{.text = rows.at(chosen)};
                    raise(Event::ContextualMenuAction, action);
                }
            }
            // Taken even when no menu was shown or nothing was chosen, which keeps the widget's
            // own menu from appearing.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ambrel::platform
