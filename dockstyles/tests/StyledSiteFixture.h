// A window holding one dock site whose manager asks the fixture for the
// site's DPI; the tests of painting and floating windows build on it.
#pragma once

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "docksite/DockManager.h"
#include "docksite/DockSite.h"
#include "dockstyles/QtStyleServices.h"
#include "dockstyles/tests/QtApp.h"

class StyledSiteTest : public ::testing::Test {
 protected:
  void MakeSite(int width, int height) {
    EnsureQtApp();
    InstallQtStyleServices();
    Window = std::make_unique<QWidget>();
    Window->setObjectName("Form");
    Window->resize(width, height);
    auto* layout = new QVBoxLayout(Window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    Manager = new TZRKDockManager(Window.get());
    Manager->OnGetSiteDpi = [this](TZRKDockManager*, TZRKDockSite*, int& dpi) { dpi = Dpi; };
    Site = new TZRKDockSite(Window.get(), Manager);
    Site->setObjectName("Site");
    layout->addWidget(Site);
  }

  int Dpi = 96;
  std::unique_ptr<QWidget> Window;
  TZRKDockManager* Manager = nullptr;
  TZRKDockSite* Site = nullptr;
};
