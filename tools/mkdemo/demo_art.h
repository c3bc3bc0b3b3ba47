// The pictures of the demo collection, each drawn by code into a canvas.
#pragma once

#include "art/canvas.h"

// Fractals.
Canvas DrawMandelbrot(int width, int height);
Canvas DrawJulia(int width, int height);
Canvas DrawWideJulia(int width, int height);
Canvas DrawSierpinski(int width, int height);
Canvas DrawFern(int width, int height);
Canvas DrawFractalTree(int width, int height);
// Landscapes and skies.
Canvas DrawSunsetLandscape(int width, int height);
Canvas DrawSeascape(int width, int height);
Canvas DrawStarfield(int width, int height);
Canvas DrawAurora(int width, int height);
Canvas DrawMountainLake(int width, int height);
// Patterns.
Canvas DrawPlasma(int width, int height);
Canvas DrawMoire(int width, int height);
Canvas DrawTartan(int width, int height);
Canvas DrawRainbowWaves(int width, int height);
Canvas DrawTiles(int width, int height);
Canvas DrawSpiral(int width, int height);
// Pixel art.
Canvas DrawPixelCat(int width, int height);
Canvas DrawPixelHouse(int width, int height);
Canvas DrawPixelRobot(int width, int height);
Canvas DrawPixelFruit(int width, int height);
Canvas DrawFlowerGarden(int width, int height);
// The opening pictures and the title drawn over the first one.
Canvas DrawOpeningGalaxy(int width, int height);
Canvas DrawOpeningTitle(int width, int height);
Canvas DrawOpeningWelcome(int width, int height);
