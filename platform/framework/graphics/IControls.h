#pragma once

// Every stock control, for editors that use several.
#include "ICaptionControl.h"
#include "ICornerResizerControl.h"
#include "IKnobControlBase.h"
#include "IPanelControl.h"
#include "ISVGControl.h"
#include "ISwitchControlBase.h"
#include "ITextControl.h"
#include "IVButtonControl.h"
#include "IVGroupControl.h"
#include "IVKnobControl.h"
#include "IVSwitchControl.h"
#include "IVToggleControl.h"
#include "IVectorBase.h"
