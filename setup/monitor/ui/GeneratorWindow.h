#pragma once
class QWidget;
// Dialogs 364 (motion controllers), 104 (below V04.01) and 285, shown; tool
// slot 2.
QWidget* CreateGeneratorV5Window(QWidget* frame);
QWidget* CreateGeneratorClassicWindow(QWidget* frame);
QWidget* CreateGeneratorV4Window(QWidget* frame);
