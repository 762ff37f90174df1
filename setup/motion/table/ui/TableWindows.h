#pragma once
// The positioning-table editor's windows with the kit's registries: the
// view of template 6 and the frame NvTableEditorFrm.
void RegisterMotionTableWindows();
