#pragma once
class QWidget;
// Dialog 253, shown; tool slot 7.
QWidget* CreateDigitalIoWindow(QWidget* frame);
