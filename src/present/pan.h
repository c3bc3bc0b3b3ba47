// Moving the view over a picture larger than the screen.
#pragma once

void PanPicture();
