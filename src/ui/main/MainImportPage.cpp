#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 6, the CSV import wizard: a titled frame holding the three-step panel PagePanel2 (1 the file
// and its type, 2 a line of the file beside the record fields, 3 the import options). Each step has
// a grey header band with its caption and the Cancel, Back and Next or Import buttons.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kImportPage = 6;
constexpr ParentRef kImportSteps{"PagePanel2"};
constexpr int kImportStep1 = 0, kStep2 = 1, kStep3 = 2;  // pages of PagePanel2

Row importButton(int index, std::string_view caption) {
    return std::move(box("Box4", index, {.popup = 0}).text(caption));
}
Row option(std::string_view name, std::string_view caption) {
    return std::move(Row(platform::kinds::CheckBox, name).text(caption).font(arialBold(12)).set("Value", false));
}

}  // namespace

Rows importPageRows() {
    const Rgb grey = kFrameGrey;
    return {
        titledFrame("RoundRectangle31", "Importing A File", grey).in(kPages, kImportPage).at(16, 76, 911, 510),
        Row(platform::kinds::PagePanel, "PagePanel2")
            .in({"RoundRectangle31"})
            .at(26, 106, 901, 476)
            .set({{"PanelCount", 3}, {"Value", kImportStep1}}),

        // Step 1: the file and its type.
        stepBand("Rectangle24", grey).in(kImportSteps, kImportStep1).at(46, 120, 858, 44),
        stepHeading(89).in({"Rectangle24"}).at(74, 125, 497, 37).text("Step 1 - Choose A File To Import"),
        stepText(41)
            .in(kImportSteps, kImportStep1)
            .at(97, 194, 788, 146)
            .text("You can import any csv (comma seperated) file into the database.\r\rMost applications such as "
                  "Excel and Filemaker can export files in this format.\r\rMake sure the file is not open in any "
                  "other applications.\r\rTo import follow the steps below:\r\r1. Export the file as a csv from your "
                  "current application, this will either show as CSV or Comma Separated.")
            .multiline(),
        label("impofilename")
            .in(kImportSteps, kImportStep1)
            .at(104, 334, 415, 17)
            .font(arial(12))
            .align(Align::Left)
            .multiline(),
        importButton(19, "2. Click To Choose File To Import")
            .in(kImportSteps, kImportStep1)
            .at(98, 364, 202, 16)
            .tab(1),
        stepText(42).in(kImportSteps, kImportStep1).at(98, 422, 201, 13).text("2. Select File Type").multiline(),
        stepPopup("PopupMenu1")
            .in(kImportSteps, kImportStep1)
            .at(311, 417, 208, 20)
            .tab(0)
            .on({Event::Open, Event::Change}),
        stepButton(11, "Cancel").in(kImportSteps, kImportStep1).at(82, 540, 124, 22),
        stepButton(14, "Next >").in(kImportSteps, kImportStep1).at(780, 540, 124, 22),

        // Step 2: a line of the file beside the record fields; row N of one list stands beside row N
        // of the other, and only the file's rows are dragged.
        stepBand("Rectangle25", grey).in(kImportSteps, kStep2).at(38, 118, 858, 44),
        stepHeading(92).in({"Rectangle25"}).at(66, 123, 497, 37).text("Step 2 - Align The Fields With Ambrel"),
        // Two lines high where a caption wraps: a box one line high would cut its last words off.
        stepText(10)
            .in(kImportSteps, kStep2)
            .at(64, 190, 201, 28)
            .text("3. Choose The Line In The File To View")
            .multiline(),
        importButton(20, "<<").in(kImportSteps, kStep2).at(274, 187, 27, 15).tab(1),
        label("irecnum").in(kImportSteps, kStep2).at(309, 188, 65, 13).font(arial(10)).align(Align::Center),
        importButton(21, ">>").in(kImportSteps, kStep2).at(382, 187, 27, 16).tab(0),
        stepText(11)
            .in(kImportSteps, kStep2)
            .at(64, 257, 427, 204)
            .text("4. You must now map your file to the fields in the database.\r\r    The first line (record) in "
                  "your file will be shown in the list to the left.\r\r    To change which line in the file you are "
                  "viewing click the \"<<\" and \">>\"  buttons.\r\r    Drag the rows up and down to map the items to "
                  "the field names shown on the right.\r\r    If you want an empty field in the database drag "
                  "-Blank Line- to line up with your field names.")
            .multiline(),
        stepText(12).in(kImportSteps, kStep2).at(510, 172, 79, 16).text("Data in File"),
        stepList("ListBox5", "140,72", {.scrollBar = false, .dragReorder = true})
            .in(kImportSteps, kStep2)
            .at(510, 200, 130, 322)
            .tab(3),
        stepText(13).in(kImportSteps, kStep2).at(703, 172, 125, 16).text("Ambrel Fields"),
        stepList("ListBox8", "124,72", {.scrollBar = false}).in(kImportSteps, kStep2).at(703, 200, 130, 322).tab(2),
        scrollBar("ScrollBar1", 100).in(kImportSteps, kStep2).at(840, 200, 16, 322).tab(4),
        stepButton(12, "Cancel").in(kImportSteps, kStep2).at(82, 540, 124, 22),
        stepButton(16, "< Back").in(kImportSteps, kStep2).at(619, 540, 124, 22),
        stepButton(15, "Next >").in(kImportSteps, kStep2).at(772, 540, 124, 22),

        // Step 3: the options, row by row from the top; tabbing runs from the bottom row up. The rows
        // leave room for the captions that wrap.
        stepBand("Rectangle26", grey).in(kImportSteps, kStep3).at(46, 120, 858, 44),
        stepHeading(93).in({"Rectangle26"}).at(74, 125, 497, 37).text("Step 3 - Set Options And Import"),
        stepText(47)
            .in(kImportSteps, kStep3)
            .at(171, 205, 289, 28)
            .text("5. Pad First Imported Field In Each Record With Zeros ")
            .multiline(),
        stepPopup("PopupMenu3").in(kImportSteps, kStep3).at(467, 202, 134, 17).tab(4).on({Event::Open}),
        stepText(43).in(kImportSteps, kStep3).at(171, 240, 129, 28).text("6. Convert Imported Dates").multiline(),
        stepPopup("PopupMenu2").in(kImportSteps, kStep3).at(312, 236, 290, 20).tab(3).on({Event::Open}),
        option("CheckBox5", "7. Select To Ignore First Line Of Imported File (this sometimes contains field names)")
            .in(kImportSteps, kStep3)
            .at(171, 274, 595, 18)
            .tab(2),
        option("CheckBox8", "8. Select To Lookup imported data from the internet and fill fields (ISBN, EAN, UPC)")
            .in(kImportSteps, kStep3)
            .at(171, 314, 598, 18)
            .tab(1),
        stepText(16)
            .in(kImportSteps, kStep3)
            .at(171, 356, 289, 13)
            .text("8a. Auto Reverse Names In Field i.e. Last, First")
            .multiline(),
        stepPopup("PopupMenu10").in(kImportSteps, kStep3).at(469, 352, 134, 17).tab(0),
        stepButton(13, "Cancel").in(kImportSteps, kStep3).at(82, 540, 124, 22),
        stepButton(18, "< Back").in(kImportSteps, kStep3).at(627, 540, 124, 22),
        stepButton(17, "Import").in(kImportSteps, kStep3).at(780, 540, 124, 22),
    };
}

}  // namespace ambrel::ui
