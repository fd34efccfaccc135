// Every Qt Widgets header includes this one first. Engine targets find this copy ahead of Qt's,
// so a widget include in engine code stops the build here.
#error "Engine code must not use Qt Widgets: move the window code into a folder that links Widgets"
