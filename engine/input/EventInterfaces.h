#pragma once
// Every pointer handler interface at once, for components that implement several.
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IDropHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IInitializePotentialDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerEnterHandler.h"
#include "engine/input/IPointerExitHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/IScrollHandler.h"
