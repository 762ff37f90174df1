#pragma once
// Registers the error view (template 4) and the memory view (template 5).
void RegisterErrorWindows();
