#include "plugin/PluginApi.h"

extern "C" __attribute__((visibility("default"))) int labelcodes_register(const LabelcodesRegistrar* registrar) {
    if (registrar == nullptr || registrar->registerMethod == nullptr) return -1;
    return 0;
}
