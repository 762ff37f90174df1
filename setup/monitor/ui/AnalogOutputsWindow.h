#pragma once
class QWidget;
// Dialog 109, shown; tool slot 3.
QWidget* CreateAnalogOutputsWindow(QWidget* frame);
