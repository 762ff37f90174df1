#pragma once
// Makes NvGridParBitABit the bit grid of the shell's bit-by-bit dialog
// (NvBitABitDlg, through the shell's SetBitGridFactory). The program calls
// it once at start, after the QApplication; UninstallBitABitGrid puts the
// shell's stand-in back.
void InstallBitABitGrid();
void UninstallBitABitGrid();
