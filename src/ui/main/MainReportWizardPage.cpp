/*
 * Lays out the report wizard as a table of rows, from the outer frame through the step panel to
 * the controls of the four steps. The helper functions from MainRows supply look and event
 * bindings, and the chained calls add place, text and tab order. Nothing here moves between steps
 * or builds a report; the buttons and some of the menus only name the events to handle. A
 * control's parent is given by name, and its row stands below that of the parent.
 */
#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 12, the report wizard: a titled frame holding the four-step panel PagePanel1 (1 the record
// type, 2 the report's fields and their order, 3 page size and arrangement, 4 title and selection).
// Each step has a dark blue header band with its caption and the Cancel, Back and Next or Create
// buttons along the bottom.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kWizardPage = 12;
// The steps hang on the panel by this name, which must stay the same as the one in the PagePanel
// row below.
constexpr ParentRef kWizardSteps{"PagePanel1"};
// Panel pages count from 0 while the captions count from 1, so page 2 is headed Step 3. The panel
// starts with Value 0, the first step, and its PanelCount of 4 must cover the highest number here.
constexpr int kWizardStep1 = 0, kStep2 = 1, kStep3 = 2, kStep4 = 3;  // pages of PagePanel1
// The outer frame and the step bands share this colour, on which stepHeading writes in white.
constexpr Rgb kBand = platform::hexColor(0x000099);

// Edit fields: single-line, bordered, black on white, system font 12.
Row edit(int index, std::string_view text) {
    // The index picks the element of the array reportedit, not its place on screen: 0 and 1 are
    // the margins, 2 and 3 the row and column counts, 4 the title, 5 the text of the selection, 6
    // and 7 row height and column width, 8 and 9 the page size, 10 the barcode height. Renumbering
    // a field changes which entry any code using the array by index gets.
    return std::move(field("reportedit", index).text(text).font(systemFont(12)).colour(kBlack));
}
// Box4 is also the array of the buttons on the record list and reports pages, so an index must be
// free on all of them: 27 and 28 are used here, 0 to 7 and 22 to 26 there.
Row arrow(int index, std::string_view caption) { return std::move(box("Box4", index, {.popup = 0}).text(caption)); }

}  // namespace

// Places count from the same origin at every level, not from the parent: the heading of step 1 at
// top 124 lies 4 below the top of its band at 120, and as an offset it would fall outside a band
// 44 high. Moving a frame or band therefore means changing the numbers of what lies on it too. The
// first values of step 3 fit together down the page: 20 rows of 10 mm below a top margin of 10 mm
// end at 210 mm on a page 297 mm high.
Rows reportWizardPageRows() {
    // The two lists of step 2 have two columns each but show one. ListBox6 is 128 wide and its
    // first column 160, so the second begins outside the list; ListBox7 gives its first column no
    // width, which leaves the second in view. Neither scrolls sideways or lets columns be resized,
    // so the other column stays out of sight. Only ListBox7 takes drag reordering, as its row
    // order is the column order of the report. Captions containing carriage returns are marked
    // multiline.
    return {
        // White text that no step shows.
        label("ScreenText", 78).in(kPages, kWizardPage).font(arialBold(12)).colour(kWhite),
        titledFrame("RoundRectangle19", "Create Reports - Labels - Data For Export - With This Wizard", kBand)
            .in(kPages, kWizardPage)
            .at(19, 82, 916, 498),
        Row(platform::kinds::PagePanel, "PagePanel1")
            .in({"RoundRectangle19"})
            .at(25, 106, 905, 465)
            .set({{"PanelCount", 4}, {"Value", kWizardStep1}}),

        // Step 1: the record type.
        stepBand("Rectangle15", kBand).in(kWizardSteps, kWizardStep1).at(46, 120, 858, 44),
        stepHeading(87)
            .in({"Rectangle15"})
            .at(88, 124, 607, 37)
            .text("Step 1 - Create A New Report - Data Set - Label"),
        stepText(80)
            .in(kWizardSteps, kWizardStep1)
            .at(91, 198, 726, 114)
            .text("Use this wizard to make reports, data sets for export and labels quickly by just entering details. "
                  "\r\rNo layout skills are required.\r\rSimply choose or fill in the options and follow the stages."
                  "\r\rRemember a label is the same as a report except that labels generally go across the page as "
                  "well as down.")
            .multiline(),
        stepText(51)
            .in(kWizardSteps, kWizardStep1)
            .at(91, 352, 307, 15)
            .text("1. Select the database to make report from")
            .multiline(),
        stepPopup("PopupMenu4").in(kWizardSteps, kWizardStep1).at(363, 352, 180, 20).on({Event::Change}),
        stepButton(9, "Cancel").in(kWizardSteps, kWizardStep1).at(66, 520, 124, 22),
        stepButton(10, "Next >").in(kWizardSteps, kWizardStep1).at(780, 520, 124, 22),

        // Step 2: the report's fields and their order.
        stepBand("Rectangle14", kBand).in(kWizardSteps, kStep2).at(46, 120, 858, 44),
        stepHeading(86).in({"Rectangle14"}).at(88, 124, 497, 37).text("Step 2 - Allocate Field Information"),
        stepText(50)
            .in(kWizardSteps, kStep2)
            .at(54, 200, 459, 202)
            .text("2. You must now map your report to the fields in the database.\r\r    The fields available will be "
                  "shown in the list to the left.\r\r    To add or remove items from the report click the \"<<\" and "
                  "\">>\"  buttons.\r\r    Drag the rows up and down the right column to change the order of the "
                  "columns in the report.")
            .multiline(),
        stepText(49).in(kWizardSteps, kStep2).at(547, 172, 110, 16).text("Ambrel Fields"),
        stepList("ListBox6", "160,72", {}).in(kWizardSteps, kStep2).at(547, 191, 128, 300).tab(2),
        arrow(28, ">>").in(kWizardSteps, kStep2).at(687, 200, 27, 16).tab(1),
        arrow(27, "<<").in(kWizardSteps, kStep2).at(687, 228, 27, 15).tab(0),
        stepText(48).in(kWizardSteps, kStep2).at(734, 172, 100, 16).text("Report Fields"),
        stepList("ListBox7", "0,144", {.dragReorder = true}).in(kWizardSteps, kStep2).at(734, 194, 128, 300).tab(3),
        stepButton(6, "Cancel").in(kWizardSteps, kStep2).at(66, 522, 124, 22),
        stepButton(8, "< Back").in(kWizardSteps, kStep2).at(627, 522, 124, 22),
        stepButton(7, "Next >").in(kWizardSteps, kStep2).at(780, 522, 124, 22),

        // Step 3: page size and arrangement, row by row from the top; tabbing runs from the bottom
        // row up and, within a row, from right to left. Lengths in millimetres.
        stepBand("Rectangle13", kBand).in(kWizardSteps, kStep3).at(46, 120, 858, 44),
        stepHeading(85).in({"Rectangle13"}).at(88, 124, 497, 37).text("Step 3 - Set Size And Layout"),
        stepText(63).in(kWizardSteps, kStep3).at(173, 236, 217, 13).text("3. Set The Page Size (mm)"),
        stepText(64).in(kWizardSteps, kStep3).at(414, 236, 64, 13).text("Width").align(Align::Right),
        edit(8, "210").in(kWizardSteps, kStep3).at(497, 230, 35, 22).tab(10),
        stepText(65).in(kWizardSteps, kStep3).at(567, 237, 56, 13).text("Height").align(Align::Right),
        edit(9, "297").in(kWizardSteps, kStep3).at(664, 232, 35, 22).tab(9),
        stepText(57).in(kWizardSteps, kStep3).at(173, 264, 204, 13).text("4. Set The Page Margins (mm)"),
        stepText(58).in(kWizardSteps, kStep3).at(414, 264, 56, 13).text("Left").align(Align::Right),
        edit(0, "10").in(kWizardSteps, kStep3).at(497, 258, 35, 22).tab(8),
        stepText(59).in(kWizardSteps, kStep3).at(567, 265, 56, 13).text("Top").align(Align::Right),
        edit(1, "10").in(kWizardSteps, kStep3).at(664, 260, 35, 22).tab(7),
        stepText(53).in(kWizardSteps, kStep3).at(171, 293, 245, 13).text("5. Set the number of rows in the report"),
        edit(2, "20").in(kWizardSteps, kStep3).at(497, 288, 35, 22).tab(5),
        stepText(61).in(kWizardSteps, kStep3).at(539, 295, 85, 13).text("Row Height").align(Align::Right),
        edit(6, "10").in(kWizardSteps, kStep3).at(664, 288, 35, 22).tab(6),
        stepText(54).in(kWizardSteps, kStep3).at(171, 322, 256, 13).text("6. Set the number of columns in the report"),
        edit(3, "1").in(kWizardSteps, kStep3).at(497, 318, 35, 22).tab(4),
        stepText(62).in(kWizardSteps, kStep3).at(534, 325, 91, 13).text("Column Width").align(Align::Right),
        edit(7, "210").in(kWizardSteps, kStep3).at(664, 318, 35, 22).tab(3),
        // 260 wide rather than 256, so that the closing bracket shows.
        stepText(52)
            .in(kWizardSteps, kStep3)
            .at(171, 408, 260, 13)
            .text("7. Arrange Fields, (allows you to make labels)"),
        stepPopup("PopupMenu9").in(kWizardSteps, kStep3).at(455, 403, 104, 18).tab(2).on({Event::Open}),
        stepText(56).in(kWizardSteps, kStep3).at(171, 449, 264, 13).text("8. Choose a field to be a Barcode if needed"),
        stepPopup("PopupMenu5").in(kWizardSteps, kStep3).at(455, 444, 104, 19).tab(1).on({Event::Open}),
        stepText(66).in(kWizardSteps, kStep3).at(575, 446, 77, 13).text("Height (mm)").align(Align::Right),
        edit(10, "10").in(kWizardSteps, kStep3).at(664, 441, 35, 22).tab(0),
        stepButton(3, "Cancel").in(kWizardSteps, kStep3).at(68, 520, 124, 22),
        stepButton(5, "< Back").in(kWizardSteps, kStep3).at(627, 520, 124, 22),
        stepButton(4, "Next >").in(kWizardSteps, kStep3).at(780, 520, 124, 22),

        // Step 4: title and selection.
        stepBand("Rectangle12", kBand).in(kWizardSteps, kStep4).at(46, 120, 858, 44),
        stepHeading(84)
            .in({"Rectangle12"})
            .at(88, 124, 695, 37)
            .text("Step 4 - Set Title - What To Lookup And Create The Report"),
        stepText(55).in(kWizardSteps, kStep4).at(78, 230, 213, 13).text("9. Set the Title of the report"),
        edit(4, "").in(kWizardSteps, kStep4).at(316, 221, 182, 22).tab(4),
        stepText(60)
            .in(kWizardSteps, kStep4)
            .at(78, 290, 344, 45)
            .text("10. Set the Selection to make. \"Select Everything Where\r"
                  "(Note to select everything in the database leave this blank)")
            .multiline(),
        stepPopup("PopupMenu6").in(kWizardSteps, kStep4).at(482, 290, 116, 20).tab(3),
        stepPopup("PopupMenu7").in(kWizardSteps, kStep4).at(614, 290, 60, 20).tab(2).on({Event::Open}),
        stepPopup("PopupMenu8").in(kWizardSteps, kStep4).at(695, 276, 118, 20).tab(1).on({Event::Open}),
        edit(5, "").in(kWizardSteps, kStep4).at(695, 305, 118, 22).tab(0),
        stepButton(0, "Cancel").in(kWizardSteps, kStep4).at(62, 520, 124, 22),
        stepButton(1, "< Back").in(kWizardSteps, kStep4).at(627, 520, 124, 22),
        stepButton(2, "Create").in(kWizardSteps, kStep4).at(780, 520, 124, 22),
    };
}

}  // namespace ambrel::ui
