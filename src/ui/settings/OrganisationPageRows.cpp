/*
 * Builds the organisation page as one list of rows in three steps: the page's own controls with
 * PagePanel1, then the details and logo on sub-page 0, then the extras on sub-page 1. Most fields
 * are members of CompanyInfo, and their member numbers double as the Tab order, which runs
 * unbroken from 0 to 20 across both sub-pages. CompanyInfo 20, the logo's path, has no row here;
 * the sales tax rate, a mainprefs field, takes Tab place 20.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 2, "Your Organisation Information": name, address and contact details with the logo on the
// sub-page "Organisation"; bank details, terms, numbers, user fields and the sales tax rate on the
// sub-page "Extras".
namespace ambrel::ui::settingsrows {

using platform::Align;
using platform::Event;
using platform::on;

Rows organisationPageRows() {
    constexpr Place kPage = onPage(settings::OrganisationPage);
    // Sub-page 0 is the one shown first, as PagePanel1 starts with Value 0. Its PanelCount of 2
    // has to cover both numbers used here.
    constexpr Place kDetails = onOrganisation(0);
    constexpr Place kExtras = onOrganisation(1);
    constexpr TextLook kRight{.align = Align::Right};
    // These rows stand on the page and not on a sub-page, so the two buttons that name the
    // sub-pages stay in view whichever one is showing.
    Rows rows = {
        caption("Fieldlabel1", 22, kPage, {176, 30, 275, 25}, "Your Organisation Information", {.size = 18}),
        caption("Fieldlabel1", 26, kPage, {208, 60, 577, 14},
                "These are your organisation details, they will be used on reports for the titles to do with your "
                "organisation.",
                {.bold = false}),
        button(35, kPage, {188, 83, 90, 16}, "Organisation"),
        button(34, kPage, {295, 83, 90, 16}, "Extras"),
        {.kind = platform::kinds::PagePanel,
         .name = "PagePanel1",
         .parent = kPage.parent,
         .page = kPage.page,
         .left = 171,
         .top = 111,
         .width = 617,
         .height = 294,
         .settings = {{"PanelCount", 2}, {"Value", 0}}},
    };

    // The details: captions right-aligned up to x 343, fields at x 355, in Tab order.
    struct Detail {
        // The CompanyInfo member, used for the Tab order as well, so renumbering a field also
        // moves it in that order.
        int member;
        // The Fieldlabel1 member, listed separately because it is no fixed offset from the
        // field's: member 9 has label 21 and member 10 has label 27.
        int label;
        std::string_view caption;
        Box labelBox;
        // Given for each row because the distance to the caption varies: 136 to 131 is 5, but 376
        // to 373 is only 3.
        int fieldTop;
    };
    // The last two captions are wider, yet keep the shared right edge: 188 + 155 and 223 + 120
    // both give 343.
    static constexpr Detail kDetails13[] = {
        {0, 12, "Organisation Name", {223, 136, 120, 13}, 131}, {1, 13, "Building", {223, 156, 120, 13}, 151},
        {2, 14, "Department", {223, 175, 120, 13}, 170},        {3, 15, "Road", {223, 195, 120, 13}, 190},
        {4, 16, "Town / City", {223, 215, 120, 13}, 210},       {5, 17, "County / State", {223, 236, 120, 13}, 231},
        {6, 18, "Postal Code", {223, 256, 120, 13}, 251},       {7, 19, "Country", {223, 276, 120, 13}, 271},
        {8, 20, "Telephone", {223, 296, 120, 13}, 291},         {9, 21, "Fax", {223, 316, 120, 13}, 311},
        {10, 27, "Sales Tax Number", {223, 337, 120, 13}, 332}, {11, 28, "Email Address", {188, 356, 155, 13}, 352},
        {12, 29, "Website Address", {188, 376, 155, 13}, 373},
    };
    // Each pass adds a caption and then its field; the fields differ only in member and top, with
    // x 355 and the size 155 by 18 fixed here.
    for (const Detail& detail : kDetails13) {
        rows.push_back(caption("Fieldlabel1", detail.label, kDetails, detail.labelBox, detail.caption, kRight));
        rows.push_back(field("CompanyInfo", detail.member, kDetails, {355, detail.fieldTop, 155, 18},
                             {.tabOrder = detail.member}));
    }
    rows.push_back(caption("Fieldlabel1", 33, kDetails, {529, 131, 120, 16}, "Organisation Logo"));
    rows.push_back(button(11, kDetails, {677, 131, 80, 16}, "Remove"));
    rows.push_back(
        {.kind = platform::kinds::Canvas,
         .name = "Canvas1",
         .parent = kDetails.parent,
         .page = kDetails.page,
         .left = 529,
         .top = 166,
         .width = 235,
         .height = 221,
         .settings = {{"AcceptFocus", true}},
         .events = {on<Event::MouseDown>(&settings::Canvas1_MouseDown), on<Event::MouseUp>(&settings::Canvas1_MouseUp),
                    on<Event::Paint>(&settings::Canvas1_Paint), on<Event::Open>(&settings::Canvas1_Open)}});

    // Adds a caption and its field to rows, which it holds by reference, so it is usable only
    // while rows exists. The look is optional because plain single-line fields need none.
    const auto extra = [&rows, kExtras](int member, ControlSpec label, Box box, FieldLook look = {}) {
        rows.push_back(std::move(label));
        // Set after the look is passed in, so a tabOrder given by a caller would be overwritten by
        // the member number.
        look.tabOrder = member;
        rows.push_back(field("CompanyInfo", member, kExtras, box, look));
    };
    // The two tall boxes share the left half without touching: this one ends at y 254 (139 + 115),
    // the next caption starts at 266, and the second box ends at 396, inside the panel's bottom
    // edge at 405.
    extra(13, caption("Fieldlabel1", 31, kExtras, {195, 121, 120, 13}, "Bank Details"), {190, 139, 237, 115},
          {.multiline = true});
    extra(14, caption("Fieldlabel1", 32, kExtras, {195, 266, 139, 13}, "Terms And Conditions"), {190, 281, 237, 115},
          {.multiline = true, .acceptTabs = true});
    extra(15, caption("Fieldlabel1", 34, kExtras, {450, 142, 155, 13}, "Organisation Reg Number", kRight),
          {617, 139, 155, 18});
    extra(16, caption("Fieldlabel1", 35, kExtras, {450, 165, 155, 13}, "Organisation Tax Number", kRight),
          {617, 162, 155, 18});
    extra(17, caption("Fieldlabel1", 36, kExtras, {450, 188, 155, 13}, "User Field 1", kRight), {617, 185, 155, 18});
    extra(18, caption("Fieldlabel1", 37, kExtras, {450, 211, 155, 13}, "User Field 2", kRight), {618, 208, 155, 18});
    extra(19, caption("Fieldlabel1", 38, kExtras, {450, 233, 155, 13}, "User Field 3", kRight), {617, 230, 155, 18});
    rows.push_back(caption("screentext", 19, kExtras, {479, 256, 134, 17}, "Sales Tax Rate", kRight));
    // Added directly because extra makes only CompanyInfo fields. Tab place 20 follows the last
    // extra, member 19, and "17.5" is the text the field starts with.
    rows.push_back(field(
        "mainprefs", 27, kExtras, {618, 255, 44, 18},
        {.limit = 25, .text = "17.5", .helpTag = "Type the sales tax (VAT, TVA, IVA) rate here", .tabOrder = 20}));
    rows.push_back(caption("screentext", 33, kExtras, {669, 255, 35, 19}, "%"));
    return rows;
}

}  // namespace ambrel::ui::settingsrows
