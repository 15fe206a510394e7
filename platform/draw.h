// BASIC-style drawing on the graphics drawing page: dots, lines and boxes
// with a style mask, area fill with a colour or a tile, circles, arcs and pie
// slices, a viewport, a world window and images kept and put back.
//
// Coordinates are logical: dots relative to the viewport's top-left corner,
// or world coordinates once a window is set; world points map to the nearest
// dot. Everything clips to the viewport (the whole screen when none is set);
// nothing is written outside it. Colours are 0-15 (0-7 in 8-colour mode);
// only the planes of the current mode are written. The drawing state
// (viewport, window) belongs to the program, not the machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

constexpr double kTwoPi = 6.283185307179586;

// PSET: one dot. PRESET is Pset with colour 0.
void Pset(double x, double y, int colour);
// POINT: the colour of a dot, -1 outside the viewport.
int Point(double x, double y);

// LINE (x1, y1)-(x2, y2), colour, , style. Bresenham from the first point as
// given, both ends plotted. The style mask starts at bit 15 for the first dot
// and moves one bit per dot; a 0 bit leaves its dot as it was. Dots clipped
// away still use up their bits, so the pattern does not shift at the edge.
void Line(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
// LINE ..., B: the four edges, each a line of its own with the style
// restarting: top (x1, y1)-(x2, y1), bottom (x1, y2)-(x2, y2), left
// (x1, y1)-(x1, y2), right (x2, y1)-(x2, y2).
void LineBox(double x1, double y1, double x2, double y2, int colour, uint16_t style = 0xFFFF);
// LINE ..., BF: the filled box, corners included.
void LineBoxFill(double x1, double y1, double x2, double y2, int colour);

// PAINT (x, y), colour, boundary: the 4-connected region of dots that are not
// the boundary colour, inside the viewport, found before anything is written.
// A start on the boundary colour or outside the viewport paints nothing.
void Paint(double x, double y, int colour, int boundary);
// PAINT with a tile: one byte per plane of the mode (blue, red, green, and
// intensity in 16-colour mode) for each pattern row, bit 7 the left dot. The
// pattern is fixed to the screen: row (screen y mod rows), dot (screen x mod
// 8). A short last row takes 0 for its missing bytes; an empty tile paints
// nothing. The tile may contain the boundary colour.
void PaintTile(double x, double y, const std::string& tile, int boundary);

// CIRCLE (x, y), r, colour, start, end, aspect. Angles in radians, counter-
// clockwise as seen on the screen from 3 o'clock; a negative angle also draws
// the radius from the centre to that end (pie slices); |angle| is taken
// modulo 2 pi (2 pi itself stays). The sweep runs from start to end, through
// 0 when end < start; equal angles draw the end dot only. r is in x units;
// the y radius is r x aspect in dots, and with an aspect above 1 r is the y
// radius and the x radius is r / aspect. The outline is a closed chain of
// lines between dots on the ellipse, so a 4-connected fill stays inside; the
// two end dots are computed once and are where the arc and its radii meet.
void Circle(double x, double y, double r, int colour, double start = 0.0, double end = kTwoPi,
            double aspect = 1.0);

// VIEW (x1, y1)-(x2, y2), fill, border: a viewport in screen dots that clips
// and moves the origin to its top-left corner; a fill colour of 0-15 clears
// it, a border colour of 0-15 draws a box one dot outside it. Corners in any
// order, clipped to the screen; a viewport wholly off the screen is refused.
void View(int x1, int y1, int x2, int y2, int fill = -1, int border = -1);
// VIEW without arguments: the whole screen.
void ViewReset();
struct ViewRect {
  int x1 = 0, y1 = 0, x2 = 639, y2 = 399;
};
ViewRect ViewGet();

// WINDOW (x1, y1)-(x2, y2): world coordinates over the viewport. The smaller
// x goes to the viewport's left edge, the larger to its right edge (dot
// width - 1); the smaller y to the bottom edge (y upward), or to the top edge
// with screenOrientation. Refused when x1 = x2 or y1 = y2.
void WindowSet(double x1, double y1, double x2, double y2, bool screenOrientation = false);
void WindowReset();
bool WindowActive();
// PMAP: logical <-> viewport dots, before rounding for the world side.
int PhysicalX(double x);
int PhysicalY(double y);
double LogicalX(double px);
double LogicalY(double py);

// GET and PUT. An image holds one colour index per dot of the part of the
// rectangle that lies on the screen (corners in any order).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> dots;
};
enum class PutMode { Pset, Preset, And, Or, Xor };
Image ImageGet(double x1, double y1, double x2, double y2);
// Puts the image with its top-left dot at (x, y); colour indexes combine by
// the mode (Preset puts the complement, Xor twice restores).
void ImagePut(double x, double y, const Image& image, PutMode mode = PutMode::Xor);

// Back to no viewport and no window (tests, program start).
void DrawReset();

}  // namespace platform
