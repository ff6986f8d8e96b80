#pragma once

// Every helper of the widget part of the general helper library.
#include "ControlFunctions.h"
#include "MediaFunctions.h"
#include "ShellFunctions.h"
#include "WindowFunctions.h"
