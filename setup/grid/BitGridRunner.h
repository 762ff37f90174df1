#pragma once
// How the bit-field grid opens the bit-by-bit dialog.
#include <functional>
#include <string>

// Shows the shell's bit-by-bit dialog (NvBitABitDlg) for a drive's
// parameter, modal, with no parent.
void RunBitABitDialog(int drive, const std::string& mnemonic);
// Who shows it instead (tests); null puts the shell's dialog back.
using BitABitDialogRunner = std::function<void(int drive, const std::string& mnemonic)>;
void SetBitABitDialogRunner(BitABitDialogRunner runner);
