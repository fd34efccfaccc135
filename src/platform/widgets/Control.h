#pragma once

#include "platform/Application.h"
#include "platform/widgets/ControlSpec.h"

#include <QFont>
#include <QObject>
#include <QRect>

#include <optional>
#include <vector>

class QWidget;
class QPalette;

namespace ambrel::platform {

class Window;

// Runs a change that may raise events at once (setting a text raises TextChange): a quit that their
// handlers ask for ends the caller too, as quit() never returns to its caller.
template <class F>
void raisingEvents(F&& change) {
    const bool before = quitRequested();
    change();
    if (!before && quitRequested()) rethrowPendingQuit();
}

// One control of a window: the uniform face of a widget on screen. Positions are window
// coordinates (from the top-left of the window's content area, whatever the parent), as the
// control tables give them. The Control object lives as long as its widget (it is the
// widget's child); both live as long as their window.
//
// Each kind derives from Control and adds what it has of its own (EditField, ListBox, PagePanel…).
// Custom kinds derive from a kind and override its hooks (paint, mouse, keys) to act for
// themselves, as a control class handles its own events; events they do not handle go on to the
// window's handlers.
class Control : public QObject {
public:
    ~Control() override;

    Window* window() const { return window_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }  // kNoIndex outside arrays
    const QString& kind() const { return kind_; }
    QWidget* widget() const { return widget_; }
    // Where the members of this control are placed: the page's widget for page panels (nullptr for
    // a page that does not exist), the control's own widget for every other kind.
    virtual QWidget* container(int page);

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    QRect bounds() const;  // window coordinates
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(const QRect& bounds);

    // The control's own flag: a member of a hidden container keeps its flag but is not seen.
    bool visible() const;
    void setVisible(bool visible);
    bool enabled() const;
    void setEnabled(bool enabled);

    // Text or caption; the kinds without one give "" and ignore it.
    virtual QString text() const;
    virtual void setText(const QString& text);

    QString textFont() const;
    void setTextFont(const QString& family);
    int textSize() const;  // pixels, as given in points
    void setTextSize(int size);
    bool bold() const;
    void setBold(bool bold);
    bool italic() const;
    void setItalic(bool italic);
    bool underline() const;
    void setUnderline(bool underline);
    QColor textColor() const;
    virtual void setTextColor(const QColor& color);
    QString helpTag() const;
    void setHelpTag(const QString& tag);

    void setFocus();
    bool hasFocus() const;
    // Whether a click or the Tab key gives the control the keyboard focus.
    bool acceptsFocus() const;
    void setAcceptFocus(bool accept);
    void refresh();  // repaints soon

    // Events. raise() runs the bound handler at the event boundary and tells whether it consumed.
    bool handles(std::string_view event) const;
    bool handles(Event event) const { return handles(eventName(event)); }
    bool raise(std::string_view event, EventArgs& args);
    bool raise(Event event, EventArgs& args) { return raise(eventName(event), args); }
    bool raise(Event event);
    void bind(EventBinding binding);

    // Builder use: applies one setting of the kind's own; false when the key is not the kind's.
    virtual bool applySetting(std::string_view key, const SettingValue& value);
    // The settings that every kind has: "AcceptFocus" (bool). False for any other key.
    bool applyCommonSetting(std::string_view key, const SettingValue& value);
    virtual void applyAlignment(Align align);
    virtual void applyMultiline(bool multiline);
    // The window is about to go away: no handler may run any more.
    void detach();

protected:
    explicit Control(QWidget* widget);

    // Hooks: a kind or a custom kind overrides them to handle the event itself. The defaults hand
    // the event to the window's handler.
    virtual bool keyDown(const QString& key);
    virtual void keyUp(const QString& key);
    virtual bool mouseDown(QPoint position);
    virtual void mouseDrag(QPoint position);
    virtual void mouseUp(QPoint position);
    virtual void mouseMove(QPoint position);
    virtual void mouseEnter();
    virtual void mouseExit();
    virtual void doubleClick();
    virtual void gotFocus();
    virtual void lostFocus();

    // Another widget of the control that takes keys or clicks (a list's viewport).
    void watch(QWidget* part);
    template <class F>
    void changing(F&& change) {
        raisingEvents(std::forward<F>(change));
    }
    // Wraps a widget's font and colour changes so that kinds with inner widgets can redirect them.
    virtual void applyFont(const QFont& font);
    // The text colours of a palette, as setTextColor gives them.
    static void paintText(QPalette& palette, const QColor& color);
    // A font change of the control: the controls inside it keep the fonts their tables gave them.
    void changeFont(const QFont& font);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Window;
    void attach(Window& window, const ControlSpec& row);
    // The table's font. Setting a font makes Qt tell the widget and each of its parts (a pop-up
    // menu makes its list for it), so a font that the widget has already from its container is only
    // kept; it is set, as the table's fonts always are, before a font around it changes.
    void applyTableFont(const QFont& font);
    void setKeptFont();
    // Sets the kept fonts of the controls inside `top` (itself included when it is a control's).
    static void setKeptFonts(const QWidget& top);
    const EventBinding* binding(std::string_view event) const;
    QWidget* parentContainer() const;
    QPoint origin() const;  // the parent container's position in window coordinates

    QWidget* widget_;
    Window* window_ = nullptr;
    QString name_;
    QString kind_;
    int index_ = kNoIndex;
    std::vector<EventBinding> events_;
    std::optional<QFont> keptFont_;
    bool dragging_ = false;
};

}  // namespace ambrel::platform
