#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The "Paper Setup" dialog of the reports page's "Edit Size": the label line of the chosen layout
// (margins, labels across and down, label and page size, and, shown while Alt is held as it opens,
// the query, the database, the three prompts and the headings line) edited and written back to
// the layout's file on OK, under a new name when the operator gives one. Cancel writes nothing.
class labelsetup : public platform::Window {
public:
    labelsetup();

    static labelsetup& instance();
    static labelsetup* existingInstance();

    // Fills the fields from the layout file; false (with a message) when it cannot be read.
    bool loaddetails(const QString& path);
    // Writes the fields back; false (with a message) when they cannot be written.
    bool processdetails();

    // Handlers.
    void PushButton1_Action();
    void PushButton2_Action();

    // Test seam: whether Alt is held as the dialog opens (nullopt: the keyboard's state).
    static void setAltHeldForTests(std::optional<bool> held);
    static bool altHeld();

private:
    QString path_;  // the layout's file as loaded
};

}  // namespace ambrel::ui
