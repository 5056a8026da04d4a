#pragma once

// The pieces the main window assembles from other folders. The batch navigation bar comes with
// the batch list; until its header is in the tree, its place in the private part stays null
// and KV_MAINWINDOW_HAS_NAVIGATION is 0.

#include "Modules/UI/Canvas/CanvasActionsWidget.h"
#include "Modules/UI/Canvas/CanvasScene.h"
#include "Modules/UI/Canvas/CanvasView.h"
#include "Modules/UI/Toolbox/ToolboxDockWidget.h"
#include "Modules/UI/Toolset/ToolsetWidget.h"

#if __has_include("Modules/UI/Canvas/CanvasNavigationWidget.h")
#include "Modules/UI/Canvas/CanvasNavigationWidget.h"
#define KV_MAINWINDOW_HAS_NAVIGATION 1
#else
#define KV_MAINWINDOW_HAS_NAVIGATION 0
#endif
