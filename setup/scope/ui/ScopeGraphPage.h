#pragma once
// The oscilloscope window's graph page: a child widget the window places in
// its graph area and drives through ScopeGraphControls. A drag that moves
// the S or D cursor to a valid sample sends WM_APPNOTIFY 35016 (lParam the
// cursor) to the page's parent window.
#include "setup/scope/ScopeGraphControls.h"

#include <QWidget>

#include <functional>

class ScopeGraphPage : public QWidget, public scope::ScopeGraphControls {
public:
    explicit ScopeGraphPage(QWidget* parent) : QWidget(parent) {}
};

// The program installs the chart-drawn page; until then (and in tests that
// install a double) the window asks this factory for its page.
using ScopeGraphPageFactory = std::function<ScopeGraphPage*(QWidget* parent)>;
void SetScopeGraphPageFactory(ScopeGraphPageFactory factory);
// Null when no factory is installed.
ScopeGraphPage* MakeScopeGraphPage(QWidget* parent);
