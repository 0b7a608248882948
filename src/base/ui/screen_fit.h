#pragma once
// Windows stay on the screen they open on: on a small or scaled screen a
// window larger than the free area is made smaller (never below what its
// controls need) and moved so that its frame lies inside.
class QScrollArea;
class QWidget;

namespace zedora {

void keepInsideScreen(QWidget& window);

// A frameless scroll area around content that still asks for content's
// whole size: on a large screen the window is as large as its controls
// need, on a small one they scroll instead of pushing the window past it.
QScrollArea* scrollingWhenSmall(QWidget* content, QWidget* parent);

} // namespace zedora
