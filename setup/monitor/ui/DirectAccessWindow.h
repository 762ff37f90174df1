#pragma once
class QWidget;
// Dialog 190, shown; tool slot 5.
QWidget* CreateDirectAccessWindow(QWidget* frame);
