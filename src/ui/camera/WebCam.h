#pragma once

#include <QImage>

// The camera window's module: the picture taken last, held between Take Picture and Save Picture.
namespace ambrel::ui::WebCam {

// No picture at program start; cleared at every showing of the camera window.
inline QImage campic;

// The module keeps no preview state.
inline bool IsPreviewing() { return false; }

}  // namespace ambrel::ui::WebCam
