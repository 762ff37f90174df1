#pragma once
// The language-library texts the table editor shows; a test checks that all
// three languages hold them.
#include "setup/motion/table/TableCellEdit.h"
#include "setup/motion/table/TableEditor.h"
#include "setup/motion/table/TableMonitor.h"

inline constexpr int kTableToolbarId = 150;
inline constexpr int kTableFormId = 145;

inline constexpr int kTableStringIds[] = {
    kStringPositionBelowLimit, kStringPositionAboveLimit,   kStringVelocityInTorqueMode, kStringVelocityBelowZero,
    kStringVelocityAboveMaximum, kStringTimeOrLoopOutOfRange, kStringTableVersionTooNew, kStringBadSuccessor,
    kStringConditionalJumpOutOfRange, kStringBlocksNotSent, kStringTableFileNotSaved,
};

// The view's commands: a status prompt and a tip each ("prompt\ntip").
inline constexpr int kTableCommandIds[] = {kCommandWriteTable, kCommandReadTable,     kCommandMonitor,
                                           kCommandLoadTable,  kCommandSaveTable,     kCommandWriteSelected,
                                           kCommandResetTable};

// The buttons of toolbar 150, in order (separators aside).
inline constexpr int kTableToolbarCommands[] = {
    kCommandReadTable, kCommandWriteTable, kCommandWriteSelected, kCommandLoadTable, kCommandSaveTable,
    kCommandResetTable, kCommandEditCut,   kCommandEditCopy,      kCommandEditPaste, kCommandEditClear,
    kCommandEditUndo,  kCommandMonitor};

// The controls of form 145 that carry a text of their own.
inline constexpr int kTableFormTexts[] = {
    kIdPanelFrame,    kIdModeFrame,       kIdManualRadio,   kIdAutomaticRadio, kIdContinuousRadio, kIdBlockByBlockRadio,
    kIdHoldRadio,     kIdStepRadio,       kIdStartBlockLabel, kIdPiecesLabel,  kIdOverrideLabel,   kIdCyclesLabel,
    kIdStartButton,   kIdStopButton,      kIdResetButton,   kIdHomingButton,   kIdCycleButton,     kIdJogPlusButton,
    kIdJogMinusButton};
