/*
 * Holds the program's one MainServices object, made at first use and replaceable.
 */
#include "ui/main/MainServices.h"

namespace ambrel::ui {

MainServices& MainServices::current() {
    static MainServices services;
    return services;
}

void MainServices::reset() { current() = MainServices(); }

}  // namespace ambrel::ui
