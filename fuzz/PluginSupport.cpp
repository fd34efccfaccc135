/*
 * Hands the binding's registrar to the plug-in once per process; later calls only check the saved
 * result, which must be above zero.
 */
#include "FuzzSupport.h"

#include "plugin/PluginApi.h"
#include "plugin/binding/LabelcodesTable.h"

extern "C" int32_t labelcodes_register(const LabelcodesRegistrar* registrar);

namespace ambrel::fuzzing {

void registerPlugin() {
    static const int32_t registered = labelcodes_register(&labelcodes::LabelcodesTable::instance().registrar());
    check(registered > 0, "the plug-in registers its methods");
}

}  // namespace ambrel::fuzzing
