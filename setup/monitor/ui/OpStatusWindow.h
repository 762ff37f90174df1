#pragma once
class QWidget;
// Dialog 248, shown; tool slot 8.
QWidget* CreateOpStatusWindow(QWidget* frame);
