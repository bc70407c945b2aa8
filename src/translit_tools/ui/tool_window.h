// What the transliteration tool windows share when they build their controls.
#pragma once

#include "base/text.h"

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QWidget>

namespace kv::translit {

// Names the window, sets its caption and its font Arial 9, and gives it the client area its controls
// are placed on.
QWidget* setUpToolWindow(QMainWindow* window, const QString& name, const QString& caption);

// The panes' font: Arial at that size, with a family that shows Tamil leading.
QFont tamilPaneFont(double points);

// The progress box of a run ("100% processed" at most): a thin frame and a font of 10 pixels keep
// its text whole in the box's designed width.
void fitProgressBox(QWidget* box);

// Places a control at its design position and size in twips.
void placeTwips(QWidget* control, int left, int top, int width, int height);

// Shown by Show Sample when the sample file holds nothing, so the menu item never does nothing.
void sayTheSampleFileIsEmpty(TextView path);

} // namespace kv::translit
