#pragma once
// Layouts name their fonts as Windows computers know them ("ARIAL", "Times
// New Roman"); this computer has metric-compatible families under other
// names. The font dialog shows the installed family and gives back the
// layout's own name, so other computers still find the font.
#include <QString>

namespace zedora {

// The installed family that stands for a layout's font name (letter case
// ignored): Arial is Liberation Sans, Times New Roman Liberation Serif,
// Courier New Liberation Mono; any other name as it is.
QString installedFontFamily(const QString& layoutName);

// The family to store for a font chosen in the dialog: the layout's own
// name when the choice is the family that name stands for, the Windows name
// for the other Liberation families, and never a foundry tag ("P052 [UKWN]"
// is stored as "P052").
QString storedFontFamily(const QString& chosenFamily, const QString& layoutName);

} // namespace zedora
