#pragma once

// Every concern of TKRUtils at once, for callers that use many of them. New
// code includes the one concern it uses (TKRUtils_<concern>.h), so that a
// change to one concern rebuilds only its own callers. Which header holds what
// is listed in docs/concerns.md.
#include "foundation/TKRUtils_colour.h"
#include "foundation/TKRUtils_digests.h"
#include "foundation/TKRUtils_drawing.h"
#include "foundation/TKRUtils_files.h"
#include "foundation/TKRUtils_folders.h"
#include "foundation/TKRUtils_geometry.h"
#include "foundation/TKRUtils_imageReading.h"
#include "foundation/TKRUtils_ini.h"
#include "foundation/TKRUtils_layoutChoice.h"
#include "foundation/TKRUtils_system.h"
#include "foundation/TKRUtils_text.h"
#include "foundation/TKRUtils_units.h"
#include "foundation/TKRUtils_watching.h"
