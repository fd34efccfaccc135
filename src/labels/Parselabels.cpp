#include "labels/Parselabels.h"

namespace ambrel::parselabels {

void resetState() {
    labellayoutname.clear();
    savetemplate.clear();
    editmode = false;
    onscreen = false;
    templist = nullptr;
    indraw = false;
    ltop = lleft = lwidth = lheight = 0;
    lacross = ldown = pagewidth = pageheight = 0;
    lsqlstr.clear();
    lsqlvalues.clear();
    currentdbstr.clear();
    serialnumbermode = SerialMode::Records;
    iscsv = false;
    globd.reset();
    serialstring.clear();
    relationships.fill({});
    spage = epage = ipage = nacross = ndown = printheight = 0;
    printsettings.clear();
    globcount.clear();
    globtotal.fill({});
    gcalc = 0;
    linecalcs.clear();
    dd.fill(0);
    thermalout = ThermalOutput::Normal;
    scaler = 0.0;
    itemtext.fill({});
    linenumitems = 0;
    currentpicture = QImage();
    lpath2.clear();
    labelfolder.clear();
}

}  // namespace ambrel::parselabels
