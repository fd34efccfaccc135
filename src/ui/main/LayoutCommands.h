#pragma once

#include <QString>

namespace ambrel::ui {

class main;

// What the layout designer and the report wizard provide of the main window's methods. Every
// default does nothing.
class LayoutCommands {
public:
    virtual ~LayoutCommands() = default;

    virtual void doeditlayouts(main&, int /*command*/, const QString& /*text*/) {}
    virtual void printcurrentitem(main&, int /*which*/) {}
    virtual void printcurrentlayout(main&, const QString& /*layoutName*/) {}
    virtual void showpopular(main&, const QString& /*menuText*/) {}
    // The report wizard's Create: a quick report layout from the wizard page's form.
    virtual void createquickreport(main&) {}
};

}  // namespace ambrel::ui
