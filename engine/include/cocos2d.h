#pragma once
// Umbrella header of our 2D engine. Each area adds its headers here.

// base
#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCCommon.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "base/CCSet.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

// support (time area)
#include "support/CCFileUtils.h"
