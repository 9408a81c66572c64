// The core headers plus the Qt Gui/Qml/Quick headers of the screens' C++ side.
#pragma once

#include "core.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
