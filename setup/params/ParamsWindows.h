#pragma once
// Registers the parameter table view (template 0), the variable table view
// (template 1) and the parameter wizard (template 10) with the shell's
// window registry.
void RegisterParameterWindows();
