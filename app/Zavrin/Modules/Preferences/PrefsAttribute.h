#pragma once

namespace Zavrin {

// The two sound switches kept in the preference store.
enum class PrefsAttribute { MusicStatus = 0, SoundsStatus = 1 };

}  // namespace Zavrin
