#pragma once
// The variable view's value controls and action button, without widgets.
struct VariableRowInput {
    bool hasRow = false;
    bool readable = false;    // by access mode
    bool writable = false;    // by access mode
    bool enumerated = false;
    int itemLevel = 0;
    int viewLevel = 0;
};
struct VariableRow {
    bool show = false;        // the value control and the hint
    bool useList = false;     // the value list in place of the value edit
    bool canRead = false;
    bool canWrite = false;    // writable and within the level
    bool writeMode = false;   // the mode the row starts in
    bool actionVisible = false;
};
VariableRow EvaluateVariableRow(const VariableRowInput& input);
// The action button's icon: 184 write, 185 read.
int ActionIcon(bool writeMode, bool canRead, bool canWrite);
