#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::ui {

// The value-list editor: the whole file of one value list ("DataList/datalistN") in a text box,
// Save (writes the text as it stands, or deletes the file when the text is blank) and Cancel.
class ChoiceWindow : public platform::Window {
public:
    ChoiceWindow();

    static ChoiceWindow& instance();

    // The number N of the list being edited; 0 until the opener sets it.
    int listchoice = 0;

    // Loads the list's file into the text box; leaves the box as it is when there is none.
    void populatelist();

    void PushButton1_Action();
    void PushButton2_Action();

    // The file of value list N.
    static QString listFile(int list);
};

}  // namespace ambrel::ui
