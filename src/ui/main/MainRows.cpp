/*
 * Provides the building blocks of the page tables: Row fills in one control description step by
 * step, and the factory functions return rows with the settings and events that a kind of control
 * shares. Setters overwrite, so a page can change a factory's value by calling the setter again,
 * while events only add up. A bound event runs from the window through the forwarding function to
 * MainHandlers::call, which gets the handler's name as text: control name, underscore, event name.
 */
#include "ui/main/MainRows.h"

#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"

#include <string>

namespace ambrel::ui::rows {

namespace kinds = platform::kinds;

namespace {

// The initialisers run in the order written, so the lambda copies the name before the last one
// moves it into the binding. Moving first would leave the lambda with a moved-from name.
EventBinding forward(std::string_view event, std::string handler) {
    return EventBinding{
        .event = event,
        .call =
            [handler](platform::Window& window, platform::EventArgs& args) {
                // The cast is not checked here. It holds only for a window that fitsWindow
                // accepts, so that test has to come before the call.
                return MainHandlers::call(handler, static_cast<MainWindow&>(window), args);
            },
        .fitsWindow =
            [](const platform::Window& window) { return dynamic_cast<const MainWindow*>(&window) != nullptr; },
        .handler = std::move(handler),
    };
}

}  // namespace

// Gives one binding per event, in the order given. The name has no array index in it, so all
// elements of a control array end in the same handler.
std::vector<EventBinding> handlers(std::string_view control, std::initializer_list<Event> events) {
    std::vector<EventBinding> bindings;
    bindings.reserve(events.size());
    for (const Event event : events) {
        const std::string_view name = platform::eventName(event);
        bindings.push_back(forward(name, std::string(control) + '_' + std::string(name)));
    }
    return bindings;
}

EventBinding customHandler(std::string_view control, std::string_view event) {
    return forward(event, std::string(control) + '_' + std::string(event));
}

// The name has to be right from the start, because on() later builds handler names from it.
Row::Row(std::string_view kind, std::string_view name, int index) {
    control_.kind = kind;
    control_.name = name;
    control_.index = index;
}

Row& Row::in(ParentRef parent, int page) {
    control_.parent = parent;
    control_.page = page;
    return *this;
}

Row& Row::at(int left, int top, int width, int height) {
    control_.left = left;
    control_.top = top;
    control_.width = width;
    control_.height = height;
    return *this;
}

Row& Row::hidden() {
    control_.visible = false;
    return *this;
}

Row& Row::disabled() {
    control_.enabled = false;
    return *this;
}

Row& Row::text(std::string_view text) {
    control_.text = text;
    return *this;
}

Row& Row::font(FontSpec font) {
    control_.font = font;
    return *this;
}

Row& Row::align(Align align) {
    control_.align = align;
    return *this;
}

Row& Row::colour(Rgb colour) {
    control_.textColor = colour;
    return *this;
}

Row& Row::multiline() {
    control_.multiline = true;
    return *this;
}

Row& Row::help(std::string_view tag) {
    control_.helpTag = tag;
    return *this;
}

Row& Row::tab(int order) {
    control_.tabOrder = order;
    return *this;
}

// Keeps one entry per key: a key already present gets the new value in its old place. After
// scrollBar has set Value to 0, setting Value to 5 changes that entry and adds none.
Row& Row::set(std::string_view key, SettingValue value) {
    for (Setting& setting : control_.settings) {
        if (setting.key == key) {
            setting.value = value;
            return *this;
        }
    }
    control_.settings.push_back({key, value});
    return *this;
}

Row& Row::set(std::initializer_list<Setting> settings) {
    for (const Setting& setting : settings) set(setting.key, setting.value);
    return *this;
}

// Adds to the events already bound and looks for no duplicates. Naming MouseDown again on a row
// from box would bind its handler twice.
Row& Row::on(std::initializer_list<Event> events) {
    for (EventBinding& binding : handlers(control_.name, events)) control_.events.push_back(std::move(binding));
    return *this;
}

Row& Row::on(EventBinding binding) {
    control_.events.push_back(std::move(binding));
    return *this;
}

Row canvas(std::string_view name, int index) { return Row(kinds::Canvas, name, index); }

// The colour setter returns a reference, from which a plain return would copy the row. std::move
// takes the contents out of the temporary while it still exists; canvas and field return a fresh
// row directly and need no move.
Row label(std::string_view name, int index) { return std::move(Row(kinds::StaticText, name, index).colour(kBlack)); }

Row field(std::string_view name, int index) { return Row(kinds::EditField, name, index); }

Row listBox(std::string_view name) { return Row(kinds::ListBox, name); }

Row popupMenu(std::string_view name) { return Row(kinds::PopupMenu, name); }

// Members a caller leaves out of BoxLook keep their defaults, but all six settings are written. A
// look given as {.popup = 0, .rollover = 0} thus differs from the default in those two at most.
std::vector<Setting> boxSettings(const BoxLook& look) {
    return {{"BackColor", look.back}, {"ForeColor", look.fore},    {"Popup", look.popup},
            {"Line", look.line},      {"LineSize", look.lineSize}, {"Rollover", look.rollover}};
}

Row box(std::string_view array, int index, const BoxLook& look) {
    Row row(kBoxKind, array, index);
    for (const Setting& setting : boxSettings(look)) row.set(setting.key, setting.value);
    return std::move(row.on({Event::MouseDown, Event::MouseUp}));
}

Row titledFrame(std::string_view name, std::string_view title, Rgb colour) {
    return std::move(Row("RectBox", name).set({{"title", title}, {"colour", colour}, {"linesize", 3}}));
}

Row calendar(int index) {
    Row row("CalBlock", "CalBlock1", index);
    for (const char* colour :
         {"titlecolor", "topbar", "bottomback", "wendcolor", "breaklines", "borderlines", "axarrows"}) {
        row.set(colour, kBlack);
    }
    // DateMade is bound by text under the name CalBlock1, so calendars of different index share
    // the handler CalBlock1_DateMade.
    return std::move(row.set("UseCustomColors", false).on(customHandler("CalBlock1", "DateMade")));
}

Row stepHeading(int index) {
    return std::move(label("ScreenText", index).font(arialBold(18)).colour(kWhite).align(Align::Left));
}

Row stepText(int index) { return std::move(label("ScreenText", index).font(arialBold(12)).align(Align::Left)); }

Row stepPopup(std::string_view name) { return std::move(popupMenu(name).font(systemFont(12)).set("ListIndex", 0)); }

// The list does not scroll sideways and its columns cannot be resized, so the widths decide which
// of the two columns shows. A first column wider than the list pushes the second out of view, and
// a width of 0 hides the first.
Row stepList(std::string_view name, std::string_view widths, const StepListLook& look) {
    return std::move(listBox(name)
                         .font(systemFont(12))
                         .set({{"ColumnCount", 2},
                               {"ColumnWidths", widths},
                               {"HasHeading", false},
                               {"GridLinesHorizontal", 0},
                               {"GridLinesVertical", 0},
                               {"UseFocusRing", false},
                               {"ColumnsResizable", false},
                               {"SelectionType", 0},
                               {"DefaultRowHeight", -1},
                               {"ScrollBarVertical", look.scrollBar},
                               {"ScrollBarHorizontal", false},
                               {"EnableDragReorder", look.dragReorder}}));
}

// The value runs from 0 to the given maximum; with 300 and a page step of 20, fifteen page steps
// cross the whole range.
Row scrollBar(std::string_view name, int maximum) {
    return std::move(Row(kinds::ScrollBar, name)
                         .set({{"Minimum", 0},
                               {"Maximum", maximum},
                               {"Value", 0},
                               {"LineStep", 1},
                               {"PageStep", 20},
                               {"LiveScroll", false},
                               {"AcceptFocus", true}})
                         .on({Event::ValueChanged}));
}

// Binds no events, so a page that needs double-clicks or cell painting must add them with on().
// One gridLines value serves both directions.
Row recordList(std::string_view name, const RecordListColumns& columns) {
    return std::move(listBox(name).font(arial(10)).set({{"ColumnCount", columns.count},
                                                        {"ColumnWidths", columns.widths},
                                                        {"HasHeading", true},
                                                        {"Headings", columns.headings},
                                                        {"SortedColumn", -1},
                                                        {"Border", true},
                                                        {"UseFocusRing", false},
                                                        {"ScrollBarHorizontal", true},
                                                        {"ScrollBarVertical", true},
                                                        {"GridLinesHorizontal", columns.gridLines},
                                                        {"GridLinesVertical", columns.gridLines},
                                                        {"DefaultRowHeight", 15},
                                                        {"SelectionType", 0},
                                                        {"RequiresSelection", false},
                                                        {"ColumnsResizable", true},
                                                        {"Hierarchical", false},
                                                        {"EnableDrag", false},
                                                        {"EnableDragReorder", false}}));
}

Row pictureCanvas(std::string_view name) {
    return std::move(
        canvas(name)
            .set({{"AcceptFocus", true}, {"UseFocusRing", true}, {"DoubleBuffer", false}, {"EraseBackground", true}})
            .on({Event::MouseDown, Event::MouseUp, Event::Paint}));
}

// The step buttons are elements of BevelButton1 and share its Action handler, so the index has to
// tell them apart and must be unique over all steps; the report wizard uses 0 to 10.
Row stepButton(int index, std::string_view caption) {
    return std::move(Row(kinds::BevelButton, "BevelButton1", index)
                         .text(caption)
                         .font(systemFont(0))
                         .colour(kBlack)
                         .set({{"Bevel", 0}, {"ButtonType", 0}, {"AcceptFocus", false}})
                         .on({Event::Action}));
}

Row stepBand(std::string_view name, Rgb fill) {
    return std::move(
        Row(kinds::Rectangle, name)
            .set({{"FillColor", fill}, {"BorderWidth", 0}, {"TopLeftColor", kBlack}, {"BottomRightColor", kBlack}}));
}

}  // namespace ambrel::ui::rows
