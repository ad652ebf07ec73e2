#include "characters/Part.h"
