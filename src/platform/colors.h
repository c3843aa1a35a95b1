#pragma once
#include <QColor>
#include <cstdint>

// Colour numbers are written &HBBGGRR: blue in the high byte.
constexpr QRgb vbRgb(std::uint32_t bbggrr)
{
    return qRgb(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}
inline QColor vbColor(std::uint32_t bbggrr) { return QColor::fromRgb(vbRgb(bbggrr)); }

// The normal button-face colour of labels and buttons.
inline const QColor kButtonFace = QColor(0xF0, 0xF0, 0xF0);
// The system window colour (the ground of text boxes and picture boxes).
inline const QColor kWindowColour = QColor(0xFF, 0xFF, 0xFF);

// Colours the program names often.
namespace vb {
constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Cyan = 0xFFFF00;
constexpr std::uint32_t Orange = 0x0080FF;
constexpr std::uint32_t YellowGreen = 0x00FF5B;
constexpr std::uint32_t PaleYellow = 0x80FFFF;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Grey = 0xC0C0C0;
}
