// The 640x480 16-colour graphics screen, drawn with the classic operations
// under their library names.
//
// InitGraph shows the graphics screen: in the program's window for the whole
// run, as PNG snapshots where ORGANCLOCK_SNAPSHOTS names a folder (0001.png,
// 0002.png, ... at the start of every input read while graphics are on and at
// CloseGraph), or in a window of its own. Where no window can be opened,
// GraphResult is not 0.
#pragma once

#include "screen/screen.h"

#include <cstdint>
#include <string_view>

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

// The surface, palette numbers row by row; for tests and benchmarks.
const uint8_t* surfacePixels();
// The palette number at (x, y); -1 off the screen.
int surfacePixel(int x, int y);
bool graphicsActive();

// InitGraph with detection; where graphics cannot be entered (GraphResult not
// 0) the program ends at once with exit code 1 and no message.
void enterGraphics();
