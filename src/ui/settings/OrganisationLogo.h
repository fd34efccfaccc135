#pragma once

class QPainter;

namespace ambrel::ui {
class settings;
}

// The organisation logo on the Organisation sub-page: its path is the setting "companyinfo(20)",
// carried by the hidden field CompanyInfo 20; the picture itself lives only in the open window.
namespace ambrel::ui::logo {

// From the path in CompanyInfo 20, when there is one: the file read as a picture (none when it is
// missing or holds no picture). An empty path keeps the logo shown.
void load(settings& window);
// A release on the logo box, below read-only access: the operator chooses a picture file.
void choose(settings& window);
// The logo box: a frame, the logo stretched over it, or the prompt to add one.
void paint(const settings& window, QPainter& g);
// "Remove": the logo leaves the window; its path stays.
void remove(settings& window);

}  // namespace ambrel::ui::logo
