#include "setup/boot/ui/BootWindows.h"

#include "setup/boot/ui/CBootDlg.h"
#include "setup/boot/ui/NvBootPUXDlg.h"
#include "setup/ui/WindowFactories.h"

void RegisterBootWindows()
{
    RegisterBootDialogFactory([](QWidget* frame, int port, int baud, int mode) -> QWidget* {
        auto* dialog = new CBootDlg(frame, port, baud, mode);
        dialog->show();
        return dialog;
    });
    RegisterPuxBootDialogFactory([](QWidget* frame, int port, int bootType, const std::string& text) -> QWidget* {
        auto* dialog = new NvBootPUXDlg(frame, port, bootType, text);
        dialog->show();
        return dialog;
    });
}
