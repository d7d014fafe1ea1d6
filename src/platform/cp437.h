// cp437.h: the console's code page 437 table, by its names in the platform's adapters.
#pragma once

#include "console/cp437.h"

namespace equalg::platform {

using console::append_utf8;
using console::cp437_to_unicode;
using console::unicode_to_cp437;

}  // namespace equalg::platform
