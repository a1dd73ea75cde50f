#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

namespace velorina::testing {

// A screen size written WIDTHxHEIGHT ("1366x768"); an invalid size when it is not one.
QSize parseScreenSize(const QString& text);

// The screen the scenario files ask for with a `screen WIDTHxHEIGHT` step (the first one
// found), or an invalid size when none asks.
QSize screenAskedFor(const QStringList& files);

// Before the application starts: makes the offscreen platform's one screen that size,
// through a platform configuration file in the given folder. Does nothing on another
// platform. Returns false when the file cannot be written.
bool prepareOffscreenScreen(QSize size, const QString& folder);

}  // namespace velorina::testing
