#pragma once

namespace ambrel::parselabels {

// Connects the label engine to the parts of the program that lie below it: the database layer's
// ISBN conversion of the upgrade export encodes through barcodes::makecode, and the settings' load
// at start chooses the default layout through SetLabelLayoutName.
void installLabelEngine();

}  // namespace ambrel::parselabels
