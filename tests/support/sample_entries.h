#pragma once

#include "support/store_rows.h"

namespace zt {

// A few entries of sheet `sheet` (0 … 4), up to three, in the order they are inserted: never the
// order their list shows them in, so a test sees the list sort them. The first `count` of them.
Rows SampleEntries(int sheet, int count = 3);

} // namespace zt
