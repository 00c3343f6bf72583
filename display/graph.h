// The 640x480 16-colour graphics screen, drawn with the classic operations
// under their library names.
//
// InitGraph picks a presenter: headless when ORGANCLOCK_SNAPSHOTS names a
// folder (the screen is written there as 0001.png, 0002.png, ... at the start
// of every input read while graphics are on and at CloseGraph), a window
// otherwise. Where no window can be opened, GraphResult is not 0.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 480;
inline constexpr int solidFill = 1;

void InitGraph(int& driver, int& mode, const char* driverPath);
int GraphResult();
void CloseGraph();
void SetColor(int colour);
void SetFillStyle(int pattern, int colour);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
// Text bytes are code page 866.
void OutTextXY(int x, int y, std::string_view text);
void PutPixel(int x, int y, int colour);

// The 16 colours of the screen, by palette number.
struct ScreenColour {
    uint8_t red, green, blue;
};
inline constexpr ScreenColour screenPalette[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The surface, palette numbers row by row; for tests, snapshots and presenters.
const uint8_t* surfacePixels();
// The palette number at (x, y); -1 off the screen.
int surfacePixel(int x, int y);
bool graphicsActive();

// InitGraph with detection; where graphics cannot be entered (GraphResult not
// 0) the program ends at once with exit code 1 and no message.
void enterGraphics();

// Gets the window's machinery ready while the user answers the dialogue, so
// that the first chart opens at once. Call before the first question.
void prepareGraphics();

// Name of the program, for the window title and saved pictures.
void setProgramName(std::string_view name);
