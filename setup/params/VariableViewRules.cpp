#include "setup/params/VariableViewRules.h"

VariableRow EvaluateVariableRow(const VariableRowInput& input)
{
    VariableRow row;
    if (!input.hasRow)
        return row;
    const bool withinLevel = input.itemLevel <= input.viewLevel;
    row.show = input.readable;
    if (withinLevel) {
        row.useList = input.enumerated && input.writable;
        row.show = input.readable || input.writable;
    }
    row.canRead = input.readable;
    row.canWrite = withinLevel && input.writable;
    row.writeMode = row.canWrite && !row.canRead;
    row.actionVisible = row.canRead || row.canWrite;
    return row;
}

int ActionIcon(bool writeMode, bool canRead, bool canWrite)
{
    return (writeMode && canWrite) || (!writeMode && !canRead) ? 184 : 185;
}
