// The window libraries' precompiled header: the program's common headers and Qt Widgets'.
#pragma once

#include "ProgramHeaders.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
