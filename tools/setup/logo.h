#pragma once

#include <QImage>

namespace korvex::setup {

// A neutral placeholder for the company logo printed in report headers: an emblem and the
// words "Your company", until the user puts a Logo.bmp of their own in its place.
// Needs a QGuiApplication (it draws text).
QImage placeholderLogo();

} // namespace korvex::setup
