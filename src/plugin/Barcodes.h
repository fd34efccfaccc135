#pragma once

// The barcode encoders of the plug-in. Encoders work on byte strings (one byte per character),
// never on UTF-8 text.
namespace ambrel::barcodes {

}  // namespace ambrel::barcodes
