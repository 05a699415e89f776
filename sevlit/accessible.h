#pragma once

// What the controls tell assistive technology (a screen reader), from what each says of itself
// (SurfaceControl::accessibleFace()): its role, and a value that is what it shows as a person
// reads it ("20", "7", "12:34:56"), as a number with its range or as a text; Punct's name is its
// mark's ("двоеточие"). The digits of Num and Sec are records, not objects of their own.

#include <QString>

class QAccessibleInterface;

namespace sevlit {

class SurfaceControl;

// The interface that Qt asks a control for (SurfaceControl::makeAccessible).
QAccessibleInterface* makeControlAccessible(SurfaceControl* control);

// Tells assistive technology that what the control shows went from before to after: a value
// change of a number (Ind, Num), a text change of a text (Sec, Punct), and of a name that is
// what the control shows (Punct's).
void announceShown(SurfaceControl* control, const QString& before, const QString& after);

} // namespace sevlit
