// VeltoBootLoader: writes a program into the flash memory of a TMS320LF240x
// over a serial line. It reads no command line of its own.
#include "tools/bootloader/Form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bootloader::Form1 window;
    window.show();
    return app.exec();
}
