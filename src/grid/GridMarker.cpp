#include "grid/GridMarker.h"
