// The user-interface toolkit in one include: windows, views and controls, events, menus, dialogs,
// nib files, drawing, rendering, headless input and timers.
#pragma once

#include "platform/ui/class_registry.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control_data.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/graphics.h"
#include "platform/ui/input.h"
#include "platform/ui/menu.h"
#include "platform/ui/nib.h"
#include "platform/ui/render.h"
#include "platform/ui/resources.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/text_editing.h"
#include "platform/ui/timer.h"
#include "platform/ui/types.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
