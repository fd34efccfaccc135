#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 9, "Internet Settings": the internet item lookup's settings (its service's address among
// them), its connection check, the two switches that start and stop the web booking server and the
// IP share at once, and the addresses allowed to use the IP share.
namespace ambrel::ui::settingsrows {

using platform::Event;
using platform::on;

Rows internetPageRows() {
    constexpr Place kPage = onPage(settings::InternetPage);
    constexpr TextLook kLabel{.size = 10};
    ControlSpec web = check("CheckBox10", kNoIndex, kPage, {209, 385, 170, 19}, "Enable Websharing (Port 2080)");
    web.events = {on<Event::Action>(&settings::CheckBox10_Action)};
    ControlSpec share = check("CheckBox11", kNoIndex, kPage, {383, 385, 130, 19}, "IP Sharing (Port 2081)");
    share.events = {on<Event::Action>(&settings::CheckBox11_Action)};
    ControlSpec allowed = field("ipshareallowed", kNoIndex, kPage, {520, 254, 275, 18},
                                {.limit = 255,
                                 .helpTag = "Addresses and networks that may use IP Sharing besides this machine, "
                                            "such as 192.168.1.20, 192.168.1.0/24 or fd00::/8"});
    allowed.events = {on<Event::TextChange>(&settings::ipshareallowed_TextChange)};
    return {
        caption("Fieldlabel1", 30, kPage, {181, 35, 170, 21}, "Internet Settings", {.size = 18}),
        check("CheckBox6", kNoIndex, kPage, {206, 77, 193, 20}, "Auto lookup items on the internet",
              {.helpTag = "Automatically lookup ISBN's by the internet"}),
        caption("screentext", 9, kPage, {207, 103, 105, 19}, "Field To Lookup", kLabel),
        popup("prefpop", 6, kPage, {298, 102, 204, 20}),
        check("CheckBox12", kNoIndex, kPage, {206, 133, 193, 20}, "Prices In US Dollars", {.helpTag = "Get US prices"}),
        caption("screentext", 3, kPage, {209, 165, 261, 35},
                "Web Proxy Server (leave blank if you don't have one)\rFormat  address:port  ie 192.168.2.1:8080",
                {.size = 10, .multiline = true}),
        field("mainprefs", 24, kPage, {208, 202, 251, 18},
              {.limit = 255, .helpTag = "Location of Proxy Server For Web Access"}),
        // The lookup service's address, for a service other than the program's own.
        caption("screentext", 43, kPage, {520, 183, 275, 18}, "Lookup Service", kLabel),
        field("mainprefs", 32, kPage, {520, 202, 275, 18},
              {.limit = 255, .helpTag = "Address of the internet item lookup service"}),
        caption("screentext", 4, kPage, {210, 227, 75, 18}, "Username", kLabel),
        field("mainprefs", 25, kPage, {303, 227, 100, 18}, {.limit = 25}),
        caption("screentext", 5, kPage, {209, 251, 75, 18}, "Password", kLabel),
        field("mainprefs", 26, kPage, {303, 251, 100, 18}, {.limit = 25, .password = true}),
        caption("screentext", 16, kPage, {210, 286, 78, 18}, "Email Reminder", {.size = 10, .enabled = false}),
        popup("prefpop", 3, kPage, {301, 284, 100, 20}, {.enabled = false}),
        button(4, kPage, {210, 323, 155, 16}, "Check Internet Connection"),
        check("CheckBox14", kNoIndex, kPage, {433, 323, 163, 20}, "Alternate Connection Mode", {.visible = false}),
        caption("screentext", 38, kPage, {213, 356, 75, 18}, "Timeout (Secs)", kLabel),
        field("mainprefs", 30, kPage, {304, 356, 100, 18}, {.limit = 25}),
        check("CheckBox15", kNoIndex, kPage, {433, 355, 163, 20}, "Show Debug Windows"),
        web,
        share,
        // Who may use IP Sharing, and what the field means as it stands: a line for each entry.
        caption("ipsharelabel", kNoIndex, kPage, {520, 235, 275, 18}, "IP Sharing Allowed Addresses", kLabel),
        caption("ipsharestatus", kNoIndex, kPage, {520, 275, 275, 76}, "",
                {.size = 10, .bold = false, .multiline = true}),
        allowed,
    };
}

}  // namespace ambrel::ui::settingsrows
