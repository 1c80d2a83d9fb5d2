#pragma once
// The sizes the window's controls start at, shared by the layout and the
// placement of the window.

// Qt
#include <QSize>

class QFont;
class QGroupBox;
class QString;

namespace pictavo {

// The client area below the menu bar, in points at 96 dots per inch; Qt
// scales points on denser screens.
inline constexpr int kClientWidth = 656;
inline constexpr int kClientHeight = 525;
// The picture side's least width; the list side is as wide as its columns
// need.
inline constexpr int kPictureSideWidth = 280;
inline constexpr int kSplitterHandleWidth = 6;
inline constexpr int kInfoPanelHeight = 138;
// Below this the information panel folds away for the picture.
inline constexpr int kLeastPictureFrameHeight = 220;

// The window's start size and least size: wanted, where the room (an empty
// size: unknown) allows it.
[[nodiscard]] QSize WindowSizeWithin(QSize wanted, QSize room);

// The picture description is longer than the frame is wide in most fonts:
// a smaller font keeps it whole where it can, the tooltip always has it.
void SetFrameTitle(QGroupBox& frame, const QString& title, const QFont& normal);

} // namespace pictavo
