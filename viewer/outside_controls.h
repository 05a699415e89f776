#pragma once

// The two classes of other makers that the viewer's windows place, the ticker line
// (CooLinePrj.CooLine, ticker.h) and the button (axButtonControl.axButton, button.h), served
// in-process: registerOutsideControls() makes both creatable by programmatic id and class id
// through platform::createObject.

// Registers both classes with this process's component model. Call once at start; calling it
// again changes nothing.
void registerOutsideControls();
