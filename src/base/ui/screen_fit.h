#pragma once
// Windows stay on the screen they open on: on a small or scaled screen a
// window larger than the free area is made smaller (never below what its
// controls need) and moved so that its frame lies inside.
class QWidget;

namespace zedora {

void keepInsideScreen(QWidget& window);

} // namespace zedora
