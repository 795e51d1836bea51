#include "board/model/CoveringTable.h"

namespace levels {

namespace {

bool knownShift(int type) { return type >= 1 && type <= 4; }

} // namespace

int shiftHalfColumn(int type) { return (type == 1 || type == 3) ? 1 : 0; }
int shiftHalfRow(int type) { return (type == 1 || type == 2) ? 1 : 0; }

CoverCells coveringCells(int covering, int own) {
    CoverCells cells;
    if (covering == own) {
        cells.count = 1;
        cells.offsets[0] = {0, 0};
        return cells;
    }
    if (!knownShift(covering) || !knownShift(own)) {
        cells.count = -1;
        return cells;
    }
    // Covering layer half a column further toward +x: its columns x - 1 and x overlap;
    // half a column less: x and x + 1. Rows likewise.
    const int dx = shiftHalfColumn(covering) - shiftHalfColumn(own);
    const int dz = shiftHalfRow(covering) - shiftHalfRow(own);
    const int otherColumn = dx > 0 ? -1 : 1;
    const int otherRow = dz > 0 ? -1 : 1;
    cells.offsets[cells.count++] = {0, 0};
    if (dz != 0) cells.offsets[cells.count++] = {0, otherRow};
    if (dx != 0) cells.offsets[cells.count++] = {otherColumn, 0};
    if (dx != 0 && dz != 0) cells.offsets[cells.count++] = {otherColumn, otherRow};
    return cells;
}

} // namespace levels
