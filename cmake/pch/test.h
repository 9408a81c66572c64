// The ui headers plus Qt Test, for the test support library and the tests.
#pragma once

#include "ui.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
