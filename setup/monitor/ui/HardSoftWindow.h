#pragma once
class QWidget;
// Dialog 212, shown; the frame that disabled itself for it is enabled again
// when it goes.
QWidget* CreateHardSoftWindow(QWidget* frame);
