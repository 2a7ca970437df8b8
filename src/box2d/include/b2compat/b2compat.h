#pragma once

// Everything the game needs on top of Box2D 2.4.
#include "b2compat/edges.h"
#include "b2compat/error.h"
#include "b2compat/hinges.h"
#include "b2compat/log.h"
#include "b2compat/polygon.h"
#include "b2compat/remake_in_place.h"
#include "b2compat/springs.h"
#include "b2compat/stretch_rope.h"
#include "b2compat/user_data.h"
#include "b2compat/world.h"
