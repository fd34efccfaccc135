#include "platform/widgets/Window.h"

#include "platform/Responder.h"
#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/WidgetHelpers.h"
#include "platform/widgets/WindowStacking.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

namespace ambrel::platform {

namespace {

Qt::WindowFlags flagsFor(const WindowSpec& attributes) {
    Qt::WindowFlags flags;
    bool frameless = false;
    switch (attributes.frame) {
        case FrameKind::Floating:
            flags = Qt::Tool;
            break;
        case FrameKind::GlobalFloating:
            flags = Qt::Tool | Qt::WindowStaysOnTopHint;
            break;
        case FrameKind::PlainBox:
        case FrameKind::ShadowedBox:
            flags = Qt::Window | Qt::FramelessWindowHint;
            frameless = true;
            break;
        case FrameKind::MovableModal:
        case FrameKind::ModalDialog:
        case FrameKind::Sheet:
            flags = Qt::Dialog;
            break;
        default:
            flags = Qt::Window;
    }
    if (!frameless) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (attributes.closeButton) flags |= Qt::WindowCloseButtonHint;
        if (attributes.minimizeButton) flags |= Qt::WindowMinimizeButtonHint;
        if (attributes.maximizeButton && attributes.resizable) flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// Settings that only change the classic look (focus rings, drawing, anchoring); accepted by every
// kind so that the control tables keep them whole.
bool isCosmeticSetting(std::string_view key) {
    static constexpr std::string_view kCosmetic[] = {
        "UseFocusRing", "DoubleBuffer", "EraseBackground", "TabStop",   "AutoDeactivate", "LockLeft",
        "LockTop",      "LockRight",    "LockBottom",      "Composite", "InitialParent",  "ActiveWhenInactive",
    };
    return std::find(std::begin(kCosmetic), std::end(kCosmetic), key) != std::end(kCosmetic);
}

// The menu bars that setMenuBar has placed.
std::vector<QPointer<QWidget>>& menuBars() {
    static std::vector<QPointer<QWidget>> bars;
    return bars;
}

// The keys that stay a text field's own when a menu item has them too.
bool isEditingKey(const QKeyEvent& key) {
    for (const QKeySequence::StandardKey standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                     QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (key.matches(standard)) return true;
    }
    return false;
}

// Whether an enabled item of a menu bar has the key; Shift is the key's own where the item's key is
// a shifted character ("Ctrl+>").
bool isMenuKey(const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    const QKeySequence exact(pressed);
    Qt::KeyboardModifiers withoutShift = pressed.keyboardModifiers();
    withoutShift.setFlag(Qt::ShiftModifier, false);
    const QKeySequence unshifted(QKeyCombination(withoutShift, pressed.key()));
    for (const QPointer<QWidget>& bar : menuBars()) {
        if (bar.isNull()) continue;
        for (const QAction* item : bar->findChildren<QAction*>()) {
            if (!item->isEnabled()) continue;
            for (const QKeySequence& keys : item->shortcuts()) {
                if (keys == exact || keys == unshifted) return true;
            }
        }
    }
    return false;
}

// A focused text field claims the keys of its own bindings before any shortcut sees them (a line
// edit's Ctrl+U empties it on X11). The menu bar's keys go to the menu instead, all but the
// standard editing keys.
class MenuKeys : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEditingKey(*key) || !isMenuKey(*key)) return false;
        // Unclaimed, the key reaches the shortcut of the menu item.
        event->ignore();
        return true;
    }
};

}  // namespace

// The window-level controls' parent: draws the backdrop picture under them.
class Window::Content : public QWidget {
public:
    explicit Content(Window* window) : QWidget(window), window_(window) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (window_->backdrop_.isNull()) return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), window_->backdrop_);
    }

private:
    Window* window_;
};

QFont Window::systemFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

Window::Window(const WindowSpec& attributes, QWidget* parent)
    : QWidget(parent, flagsFor(attributes)),
      attributes_(attributes),
      className_(toQString(attributes.name)),
      title_(toQString(attributes.title)),
      content_(new Content(this)),
      programWide_(attributes.frame == FrameKind::Floating) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(className_);
    setWindowTitle(title_);
    attributes_.name = {};  // the views need not outlive the constructor
    attributes_.title = {};
    if (attributes.background) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, attributes.background->color());
        setPalette(palette);
        setAutoFillBackground(true);
    }
    QFont font = systemFont();
    font.setPixelSize(kDefaultTextSize);
    setFont(font);
    setContentSize(QSize(attributes.width, attributes.height));
}

Window::~Window() {
    // The children outlive this object for a moment (QWidget deletes them later): their events
    // (a focus leaving) must not reach handlers any more.
    for (Control* control : controls_) control->detach();
}

QSize Window::contentSize() const { return content_->size(); }

void Window::setContentSize(const QSize& size) {
    const int bar = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    const QSize whole(size.width(), size.height() + bar);
    if (attributes_.resizable) {
        setMinimumSize(attributes_.minWidth, attributes_.minHeight + bar);
        setMaximumSize(attributes_.maxWidth, attributes_.maxHeight + bar);
        resize(whole);
    } else {
        // Only code changes the size of a window that the operator cannot resize.
        setFixedSize(whole);
    }
    content_->setGeometry(0, bar, size.width(), size.height());
}

void Window::setMenuBar(QWidget* bar) {
    const QSize size = contentSize();
    menuBar_ = bar;
    if (bar != nullptr) {
        bar->setParent(this);
        bar->setGeometry(0, 0, size.width(), bar->sizeHint().height());
        // A new parent hides a widget; the bar and its shortcuts work only while it is shown.
        bar->show();
        // The bar is the program's, not this window's: its shortcuts reach it from every window
        // that no modal window blocks, over a focused field's own bindings (a text field keeps
        // only the standard editing keys).
        for (QAction* item : bar->findChildren<QAction*>()) item->setShortcutContext(Qt::ApplicationShortcut);
        std::erase_if(menuBars(), [bar](const QPointer<QWidget>& known) { return known.isNull() || known == bar; });
        menuBars().emplace_back(bar);
        filterTheApplicationOnce<MenuKeys>();
    }
    setContentSize(size);
}

bool Window::event(QEvent* event) {
    // The window takes a new font of the program's before its controls do: those that have their
    // tables' fonts from it keep them.
    if (event->type() == QEvent::ApplicationFontChange) Control::setKeptFonts(*this);
    return QWidget::event(event);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int bar = menuBar_ != nullptr ? menuBar_->height() : 0;
    if (menuBar_ != nullptr) menuBar_->resize(width(), bar);
    content_->setGeometry(0, bar, width(), height() - bar);
}

void Window::setBackdrop(const QImage& picture) {
    backdrop_ = picture;
    content_->update();
}

QString Window::missing(QStringView name, int index, const Control* found) const {
    const QString control =
        index == kNoIndex ? QStringLiteral("\"%1\"").arg(name) : QStringLiteral("\"%1\" (%2)").arg(name).arg(index);
    if (found != nullptr) {
        return QStringLiteral("The control %1 of the window \"%2\" is a %3, not the kind that its handlers use.")
            .arg(control, className_, found->kind());
    }
    return QStringLiteral("The window \"%1\" has no control %2.").arg(className_, control);
}

QString Window::describe(const ControlSpec& row) const {
    QString control = toQString(row.name);
    if (row.index != kNoIndex) control += QStringLiteral("(%1)").arg(row.index);
    return QStringLiteral("The window %1 cannot create its control %2: ").arg(className_, control);
}

const Status& Window::addControls(std::span<const ControlSpec> rows) {
    if (!buildStatus_.ok()) return buildStatus_;
    for (const ControlSpec& row : rows) {
        const Status added = addControl(row);
        if (!added.ok()) {
            buildStatus_ = Status::failure(describe(row) + added.reason());
            break;
        }
    }
    return buildStatus_;
}

Control* Window::addMember(ControlSpec templateRow) {
    const QString name = toQString(templateRow.name);
    int highest = 0;
    for (const Control* member : controls_) {
        if (member->name() == name) highest = std::max(highest, member->index());
    }
    templateRow.index = control(name, 0) == nullptr ? 0 : highest + 1;
    if (!addControls(std::span(&templateRow, 1)).ok()) return nullptr;
    return control(name, templateRow.index);
}

Status Window::addControl(const ControlSpec& row) {
    const QString name = foldedText(toQString(row.name));
    if (name.isEmpty()) return Status::failure(QStringLiteral("it has no name"));
    const bool member = row.index != kNoIndex;
    if (member ? singles_.contains(name) : arrays_.contains(name)) {
        return Status::failure(QStringLiteral("the name is used both for an array and for a single control"));
    }
    if (member ? arrays_.value(name).contains(row.index) : singles_.contains(name)) {
        return Status::failure(QStringLiteral("it is listed twice"));
    }

    QWidget* container = nullptr;
    if (row.parent.name.empty()) {
        if (row.page != kNoPage) return Status::failure(QStringLiteral("a page is given but no page panel"));
        container = content_;
    } else {
        const QString parentName = toQString(row.parent.name);
        Control* parent = row.parent.index == kNoIndex ? control(parentName) : control(parentName, row.parent.index);
        if (parent == nullptr) {
            return Status::failure(QStringLiteral("its parent %1 does not exist before it").arg(parentName));
        }
        container = parent->container(row.page);
        if (container == nullptr) {
            return Status::failure(row.page == kNoPage
                                       ? QStringLiteral("it stands on no page of %1").arg(parentName)
                                       : QStringLiteral("%1 has no page %2").arg(parentName).arg(row.page));
        }
    }

    Result<Control*> made = createControl(row.kind, container, row);
    if (!made) return made.status();
    Control* control = *made;
    control->attach(*this, row);
    QWidget* widget = control->widget();

    // Window coordinates become the container's.
    const QPoint origin = container == content_ ? QPoint() : container->mapTo(content_, QPoint(0, 0));
    widget->setGeometry(row.left - origin.x(), row.top - origin.y(), row.width, row.height);

    QFont font = row.font.family == "System" ? systemFont() : QFont(toQString(row.font.family));
    font.setPixelSize(row.font.size > 0 ? row.font.size : kDefaultTextSize);
    font.setBold(row.font.bold);
    font.setItalic(row.font.italic);
    font.setUnderline(row.font.underline);
    control->applyTableFont(font);
    if (row.textColor) control->setTextColor(row.textColor->color());
    if (row.align != Align::Default) control->applyAlignment(row.align);
    if (row.multiline) control->applyMultiline(true);
    if (!row.helpTag.empty()) widget->setToolTip(toQString(row.helpTag));
    for (const Setting& setting : row.settings) {
        if (!control->applyCommonSetting(setting.key, setting.value) &&
            !control->applySetting(setting.key, setting.value) && !isCosmeticSetting(setting.key)) {
            return Status::failure(QStringLiteral("the kind %1 has no setting %2 of that type")
                                       .arg(toQString(row.kind), toQString(setting.key)));
        }
    }
    if (!row.text.empty()) control->setText(toQString(row.text));
    if (!row.enabled) widget->setEnabled(false);
    if (!row.visible) {
        widget->hide();
    } else if (container->isVisible()) {
        widget->show();
    }

    // Handlers last, so that setting up the control raises nothing.
    for (const EventBinding& binding : row.events) {
        if (binding.fitsWindow != nullptr && !binding.fitsWindow(*this)) {
            return Status::failure(
                QStringLiteral("its %1 handler is a method of another window class").arg(toQString(binding.event)));
        }
        control->bind(binding);
    }

    if (member) {
        arrays_[name].insert(row.index, control);
    } else {
        singles_.insert(name, control);
    }
    controls_.push_back(control);
    if (row.tabOrder >= 0) tabOrders_.emplace_back(control, row.tabOrder);
    return Status::success();
}

void Window::applyTabOrder() {
    std::map<QWidget*, std::vector<std::pair<int, QWidget*>>> byParent;
    for (const auto& [control, order] : tabOrders_) {
        // Labels and frames have a place in the tables' order too, but Tab never stops on them, and
        // Qt ignores a link to a widget that takes no focus, which would break the chain there.
        if (!control->acceptsFocus()) continue;
        byParent[control->widget()->parentWidget()].emplace_back(order, control->widget());
    }
    for (auto& [parent, children] : byParent) {
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < children.size(); ++i) {
            QWidget::setTabOrder(children[i - 1].second, children[i].second);
        }
    }
    tabOrders_.clear();
}

void Window::raiseOpen() {
    raisingEvents([&] {
        applyTabOrder();
        for (Control* control : controls_) control->raise(Event::Open);
        runHandler([&] { onOpen(); });
    });
    if (attributes_.visible && !closed_) {
        place();
        show();
    }
}

void Window::place() {
    QRect over;
    if (attributes_.placement == Placement::MainScreen) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) over = screen->availableGeometry();
    } else if (attributes_.placement == Placement::ParentWindow ||
               attributes_.placement == Placement::ParentWindowScreen) {
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr && active != this) {
            over = attributes_.placement == Placement::ParentWindow ? active->frameGeometry()
                                                                    : active->screen()->availableGeometry();
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            over = screen->availableGeometry();
        }
    }
    if (!over.isNull()) move(over.center() - QPoint(width() / 2, height() / 2));
}

void Window::showModal() { responder().runModal(this); }

bool Window::close() {
    bool closed = false;
    raisingEvents([&] { closed = QWidget::close(); });
    return closed;
}

void Window::setVisible(bool visible) {
    // A window hidden before it has reached the screen goes with its native window, and showing it
    // again makes a new one: a window manager that has not yet handled the first map could take
    // the hide after it and leave the window off the screen for good.
    const bool unexposed =
        !visible && isWindow() && isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed();
    if (visible && programWide_ && isWindow() && !isVisible()) belongToTheProgram(*this);
    // A window shown after its set-up takes its place when it first shows, as one shown at once
    // does: left to the window manager, a window made anew at each opening may land anywhere.
    if (visible && isWindow() && !isVisible() && !testAttribute(Qt::WA_Moved)) place();
    QWidget::setVisible(visible);
    if (unexposed) destroy();
}

void Window::closeEvent(QCloseEvent* event) {
    bool keepOpen = false;
    runHandler([&] { keepOpen = onCancelClose(); });
    if (keepOpen && !quitRequested()) {
        event->ignore();
        return;
    }
    closed_ = true;
    runHandler([&] { onClose(); });
    event->accept();
}

void Window::setDefaultButton(QAbstractButton* button) { defaultButton_ = button; }

void Window::setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

void Window::keyPressEvent(QKeyEvent* event) {
    const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* target = confirm ? defaultButton_.data() : event->key() == Qt::Key_Escape ? cancelButton_.data() : nullptr;
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (button != nullptr && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace ambrel::platform
