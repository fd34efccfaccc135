#pragma once

#include "platform/Result.h"
#include "platform/Text.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/ControlSpec.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

class QAbstractButton;

namespace ambrel::platform {

// A control that a handler relies on is not on its window.
class MissingControl : public std::runtime_error {
public:
    explicit MissingControl(const QString& why) : std::runtime_error(why.toStdString()) {}
};

// The base of every window of the program. A window class applies its attributes (the
// constructor's WindowSpec), creates its controls from one or more tables (addControls, in its
// constructor), and handles its own Open and Close events by overriding onOpen and onClose;
// its controls' events go to its methods through the tables' bindings.
//
//   class ListWindow : public Window {
//   public:
//       ListWindow() : Window(kAttributes) { addControls(kControls); }
//   protected:
//       void onOpen() override;
//   };
//   ListWindow& list = instance<ListWindow>();   // WindowInstance.h: created and opened on first use
//
// Windows delete themselves when closed (WA_DeleteOnClose): make them with new, or through
// instance<T>().
class Window : public QWidget {
public:
    static constexpr int kDefaultTextSize = 12;
    // The platform's font, for the family "System".
    static QFont systemFont();

    explicit Window(const WindowSpec& attributes, QWidget* parent = nullptr);
    ~Window() override;

    // Creates the rows' controls in order: a container before its members, later rows above earlier
    // ones. It stops at the first row it cannot create and gives the reason (unknown kind, unknown
    // parent or page, a name and index listed twice, a setting the kind does not have, a handler of
    // another window class); the window's buildStatus() keeps it, and nothing more is added. The
    // result is that build status, so a constructor may leave it to build() and instance<T>().
    const Status& addControls(std::span<const ControlSpec> rows);
    const Status& buildStatus() const { return buildStatus_; }
    // A further member of the control array that the template row names, made as the array's
    // parameterless constructor makes one: the template's place, page, caption, look and handlers,
    // with index 0, or one above the array's highest member when 0 is taken. Nullptr when it cannot
    // be made.
    Control* addMember(ControlSpec templateRow);

    // Constructs a window of class T, or gives the reason its tables could not be built. Its Open
    // event has not run yet: raiseOpen() does that.
    template <class T, class... A>
    static Result<T*> build(A&&... arguments) {
        auto window = std::make_unique<T>(std::forward<A>(arguments)...);
        if (!window->buildStatus().ok()) return Result<T*>(window->buildStatus());
        return window.release();
    }
    // The controls' Open events in creation order, then the window's own; then shows the window
    // when its attributes say it is visible at creation.
    void raiseOpen();

    // The control of this name outside arrays, or nullptr (also when it is not a T). Names match
    // whatever their letter case.
    template <class T = Control>
    T* control(QStringView name) const {
        return dynamic_cast<T*>(singles_.value(foldedText(name)));
    }
    // The member of the array `name` with this index, or nullptr when there is none.
    template <class T = Control>
    T* control(QStringView name, int index) const {
        const auto members = arrays_.constFind(foldedText(name));
        return members == arrays_.constEnd() ? nullptr : dynamic_cast<T*>(members->value(index));
    }
    // The control that a handler relies on: the one of this name (and index), whose kind is T. A name
    // that the window's tables do not hold, or a control of another kind, fails with MissingControl,
    // which names the window and the control; the event boundary shows it to the operator.
    template <class T = Control>
    T& need(QStringView name) const {
        if (T* found = control<T>(name)) return *found;
        throw MissingControl(missing(name, kNoIndex, control(name)));
    }
    template <class T = Control>
    T& need(QStringView name, int index) const {
        if (T* found = control<T>(name, index)) return *found;
        throw MissingControl(missing(name, index, control(name, index)));
    }
    // Every control, in creation order.
    const std::vector<Control*>& controls() const { return controls_; }

    const QString& className() const { return className_; }
    // The widget that holds the window-level controls; window coordinates are its coordinates.
    QWidget* content() const { return content_; }
    QSize contentSize() const;
    void setContentSize(const QSize& size);
    // A menu bar above the content area; the window grows by its height. Its items' shortcuts
    // work from every window of the program that a modal window does not block, also over the
    // bindings of a focused text field; only the standard editing keys (copy, cut, paste, undo,
    // redo, select all) stay the field's.
    void setMenuBar(QWidget* bar);
    // The menu bar placed on this window, while it is there (nullptr without one).
    QWidget* menuBar() const { return menuBar_ != nullptr && menuBar_->parentWidget() == this ? menuBar_ : nullptr; }
    // A picture drawn under the controls, at the content's top-left corner.
    void setBackdrop(const QImage& picture);
    const QImage& backdrop() const { return backdrop_; }

    // Shows the window modally through the responder and returns when it has closed or hidden.
    void showModal();
    // Closes the window (CancelClose, then Close); a quit asked for by its Close handler ends the
    // caller too.
    bool close();
    // True once the window has been closed: its single-instance accessor then makes a new one.
    bool isClosed() const { return closed_; }

    // From its next showing on, the window belongs to the whole program (WindowStacking.h): it stays
    // above every other window of the program, whichever asked for it, and is minimised alone.
    // Floating windows do from the start.
    void floatAboveTheProgram() { programWide_ = true; }

    // Return and Enter press the default button, Escape the cancel button.
    void setDefaultButton(QAbstractButton* button);
    void setCancelButton(QAbstractButton* button);

protected:
    virtual void onOpen() {}
    // True keeps the window open.
    virtual bool onCancelClose() { return false; }
    virtual void onClose() {}

    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    class Content;

    // Why need() found no control: none of that name and index, or `found`, of another kind.
    QString missing(QStringView name, int index, const Control* found) const;
    Status addControl(const ControlSpec& row);
    QString describe(const ControlSpec& row) const;
    void applyTabOrder();
    void place();

    WindowSpec attributes_;
    QString className_;
    QString title_;
    QWidget* content_;
    QPointer<QWidget> menuBar_;
    QImage backdrop_;
    Status buildStatus_ = Status::success();
    std::vector<Control*> controls_;
    std::vector<std::pair<Control*, int>> tabOrders_;
    QHash<QString, Control*> singles_;  // by folded name
    QHash<QString, QHash<int, Control*>> arrays_;
    QPointer<QWidget> defaultButton_;
    QPointer<QWidget> cancelButton_;
    bool closed_ = false;
    bool programWide_ = false;
};

}  // namespace ambrel::platform
