#pragma once

#include "canvas/layers/artwork_layer.h"
