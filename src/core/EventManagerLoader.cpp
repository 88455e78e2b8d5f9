#include "core/EventManagerLoader.h"
