#pragma once

namespace Zavrin {

// Indexes the two slide states of the common canvas.
enum class PanelVisibility { Show = 0, Hide = 1 };

}  // namespace Zavrin
