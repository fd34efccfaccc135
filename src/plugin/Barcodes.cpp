#include "plugin/Barcodes.h"
