#pragma once
// Hangs the master-data import into the main window's menu.
namespace zedora {

class MainFrame;

// Also hangs the hidden action kComparisonDataAction (exchange/sibank_format.h)
// into the main window.
void installImport(MainFrame& frame);

} // namespace zedora
