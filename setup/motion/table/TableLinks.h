#pragma once
// The successor check run before a whole table is written to the drive.
#include "setup/model/NvTableInfo.h"

// Blocks 1-128 in order, unused ones skipped. A used block fails when its
// successor is not a used block: a numbered successor outside 1-128 or
// unused, NEXT on block 128 or before an unused block. A block that
// increments the piece counter also fails when its conditional jump names
// no used block (0 means none and passes), so that no jump to a block the
// drive does not hold is ever sent. END checks nothing; a kind outside
// 1-3 fails.
// *bad = 0 when every used block passes; else 1 and *block = the index of
// the first that fails.
void CheckTableLinks(const NvTableInfo& table, int* bad, int* block);
