/*
 * Draws the edit-mode banners and lets field captions be renamed in place. Hovering over a caption
 * that reacts shows a highlight, releasing the mouse on it lays an edit field over it, and Return
 * or Tab puts the new text into the caption. Two things carry the state: which banners are
 * visible, and editfiid in the page state, the index of the caption being renamed or -1 for none.
 * A new caption reaches the settings file when leaveEditModes saves, not when it is typed.
 */
#include "ui/main/EditModes.h"

#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageChange.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace ambrel::ui::editmodes {

namespace {

using platform::EventArgs;

const QColor kGrey(200, 200, 200);

struct Banner {
    QStringView name;
    QStringView text;  // fixed: it does not follow the record titles
};

// The names have to match those in kBanners: registerHandlers goes through this table,
// leaveEditModes through the other. The order here has no effect, as each banner gets handlers
// under its own name.
constexpr std::array<Banner, 4> kBannerTexts = {{
    {u"itemlabels", u"Currently Editing Labels and Popups Click Items To Return To Entry Mode"},
    {u"userlabels", u"Currently Editing Labels Click Menu To Return To Entry Mode"},
    {u"locationlabels", u"Currently Editing Labels Click Locations To Return To Entry Mode"},
    {u"listlabels",
     u"Currently Setting Default Lists - Choose the List and then click Set List - Click Menu to return to normal "
     u"mode"},
}};

// A grey shape with corners rounded by ellipses of 10 by 10 over the whole area.
void fillRounded(QPainter& g) {
    // Saving and restoring the painter keeps the pen, brush and antialiasing set here from
    // reaching what the caller draws next.
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(kGrey);
    g.setRenderHint(QPainter::Antialiasing);
    g.drawRoundedRect(g.window(), 5, 5);
    g.restore();
}

// The text centred in what the banner's own buttons leave free, on two lines when one is too long.
void paintBanner(QPainter& g, QStringView text, const QWidget& banner) {
    fillRounded(g);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    g.setFont(font);
    g.setPen(Qt::white);
    QRect area = g.window();
    // The text area begins 4 pixels past the visible button that reaches furthest right. A button
    // at left 10 with width 50 has its right edge at 59, so the area starts at 63; its right end
    // stays where it was, which makes it narrower.
    for (const QWidget* button : banner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!button->isHidden()) area.setLeft(std::max(area.left(), button->geometry().right() + 4));
    }
    const QString line = text.toString();
    // A line of 300 in an area 400 wide starts 50 from the area's left. The y value is the text's
    // baseline, 4 below the middle: 14 in a banner 20 high.
    if (QFontMetricsF(font).horizontalAdvance(line) <= area.width()) {
        const int x = area.left() + static_cast<int>((area.width() - QFontMetricsF(font).horizontalAdvance(line)) / 2);
        g.drawText(x, static_cast<int>(area.height() / 2.0 + 4), line);
    } else {
        g.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, line);
    }
}

platform::StaticText* editModesCaption(MainWindow& window, int index) { return window.Fieldlabel(index); }

// One edit field and one highlight shape serve all captions, so only one caption at a time can be
// renamed or highlighted. Both controls must exist, as they are used without a null check.
platform::EditField& hoverfield(MainWindow& window) { return *window.control<platform::EditField>(u"hoverfield"); }
platform::Control& hover(MainWindow& window) { return *window.control(u"hover"); }

// The caption being renamed gets no highlight, since the edit field lies in its place. For a
// caption at left 100 with width 80 and a shape 120 wide, the shape's left is 61, so it ends at
// 181 against the caption's 180.
void showHighlight(MainWindow& window, int index) {
    platform::StaticText* label = editModesCaption(window, index);
    if (label == nullptr || !captionReacts(window, index) || index == pagechange::pageState(window).editfiid) return;
    platform::Control& shape = hover(window);
    // Its right edge one pixel beyond the caption's, whatever the caption's width.
    shape.setLeft(label->left() + label->width() - shape.width() + 1);
    shape.setTop(label->top());
    shape.setVisible(true);
}

// The earlier caption is shown again before the new one is hidden. In the other order, starting
// again on the same caption would leave it visible under the edit field.
void startRenaming(MainWindow& window, int index) {
    platform::StaticText* label = editModesCaption(window, index);
    if (label == nullptr || !captionReacts(window, index)) return;
    platform::EditField& field = hoverfield(window);
    field.setLeft(label->left());
    field.setTop(label->top());
    hover(window).setVisible(false);
    field.setVisible(true);
    field.setFocus();
    // A caption left half-renamed comes back with its old text.
    if (platform::StaticText* previous = editModesCaption(window, pagechange::pageState(window).editfiid))
        previous->setVisible(true);
    pagechange::pageState(window).editfiid = index;
    label->setVisible(false);
    field.setText(label->text());
}

// The field's text is taken over before the field is emptied, and an empty text is accepted as
// well. Setting editfiid back to -1 lets the caption be highlighted again.
void commitRenaming(MainWindow& window, const QString& key) {
    const int code = platform::keyCode(key);
    if (code != platform::key::Return && code != platform::key::Tab) return;
    platform::StaticText* label = editModesCaption(window, pagechange::pageState(window).editfiid);
    if (label == nullptr) return;
    platform::EditField& field = hoverfield(window);
    label->setText(field.text());
    label->setVisible(true);
    field.setText(QString());
    field.setVisible(false);
    pagechange::pageState(window).editfiid = -1;
}

}  // namespace

bool bannerShown(const MainWindow& window, QStringView banner) {
    const platform::Control* control = window.control(banner);
    return control != nullptr && control->visible();
}

// The index limits count only while the item banner is the sole caption banner shown: 28 and 101
// react, 29 and 100 do not. A negative index passes the test too, so callers check that the
// caption exists first.
bool captionReacts(const MainWindow& window, int index) {
    return bannerShown(window, u"userlabels") || (bannerShown(window, u"itemlabels") && (index < 29 || index > 100)) ||
           bannerShown(window, u"locationlabels");
}

void saveSettings() { platform::tell(init::saveprefs()); }

void leaveEditModes(MainWindow& window) {
    for (const QStringView name : kBanners) {
        // With no mode on, every banner is skipped and no settings are written. Passing this test
        // also proves that the banner control exists, so it can be hidden without a null check.
        if (!bannerShown(window, name)) continue;
        saveSettings();
        window.control(name)->setVisible(false);
        if (name == u"listlabels") window.control(u"Box4", 7)->setVisible(false);
    }
}

// The handlers are found by control name plus event, so a renamed control needs its string changed
// here.
void registerHandlers() {
    for (const Banner& banner : kBannerTexts) {
        const std::string name = banner.name.toString().toStdString();
        // The name is captured as a copy because the handler outlives the loop. The text can stay
        // a view, as it points to a literal that lasts as long as the program.
        MainHandlers::set(name + "_Paint", [text = banner.text, name](MainWindow& window, EventArgs& args) {
            paintBanner(*args.painter, text, *window.control(QString::fromStdString(name))->widget());
            return false;
        });
        // The press stops at the banner: nothing beneath it receives it.
        MainHandlers::set(name + "_MouseDown", [](MainWindow&, EventArgs&) { return true; });
    }
    MainHandlers::set("hover_Paint", [](MainWindow&, EventArgs& args) {
        fillRounded(*args.painter);
        return false;
    });
    MainHandlers::set("Fieldlabel_MouseEnter", [](MainWindow& window, EventArgs& args) {
        showHighlight(window, args.index);
        return false;
    });
    MainHandlers::set("Fieldlabel_MouseExit", [](MainWindow& window, EventArgs&) {
        hover(window).setVisible(false);
        return false;
    });
    // Every caption takes the press, so that its release comes back to it.
    MainHandlers::set("Fieldlabel_MouseDown", [](MainWindow&, EventArgs&) { return true; });
    // Captions call this in normal mode too; startRenaming then returns at once because
    // captionReacts is false.
    MainHandlers::set("Fieldlabel_MouseUp", [](MainWindow& window, EventArgs& args) {
        startRenaming(window, args.index);
        return false;
    });
    // Return and Tab keep the new caption; Enter and Escape neither keep nor drop it. The field
    // takes every key as usual.
    MainHandlers::set("hoverfield_KeyDown", [](MainWindow& window, EventArgs& args) {
        commitRenaming(window, args.text);
        return false;
    });
}

}  // namespace ambrel::ui::editmodes
