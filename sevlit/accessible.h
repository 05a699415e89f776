#pragma once

// What the controls tell assistive technology (a screen reader): each is an indicator whose
// value is what it shows as a person reads it ("20", "7", "12:34:56"); Punct is its mark's name
// ("двоеточие"). The digits inside Num and Sec are parts of them, not objects of their own.

#include <QString>

class QAccessibleInterface;

namespace sevlit {

class SurfaceControl;

// The interface that Qt asks a control for (SurfaceControl::makeAccessible).
QAccessibleInterface* makeControlAccessible(SurfaceControl* control);

// Tells assistive technology that what the control shows went from before to after: a value
// change of Ind and Num (the number), a text change of Sec and Punct (and of Punct's name).
void announceShown(SurfaceControl* control, const QString& before, const QString& after);

} // namespace sevlit
