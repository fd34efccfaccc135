#pragma once

#include <QString>

namespace ambrel::ui {

class MainWindow;

// What the layout designer and the report wizard provide of the main window's methods. Every
// default does nothing.
class LayoutCommands {
public:
    virtual ~LayoutCommands() = default;

    virtual void doeditlayouts(MainWindow&, int /*command*/, const QString& /*text*/) {}
    virtual void printcurrentitem(MainWindow&, int /*which*/) {}
    virtual void printcurrentlayout(MainWindow&, const QString& /*layoutName*/) {}
    virtual void showpopular(MainWindow&, const QString& /*menuText*/) {}
    // The report wizard's Create: a quick report layout from the wizard page's form.
    virtual void createquickreport(MainWindow&) {}
};

}  // namespace ambrel::ui
